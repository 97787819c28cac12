/*
 * Keeps callbacks by token and marks each as called; entries stay, and count in size(), until
 * removed.
 */
#include "platform/init_subscribers.h"

#include <vector>

namespace bistro {

int InitSubscribers::Add(std::function<void()> callback) {
  int token = nextToken_++;
  entries_[token] = Entry{std::move(callback), false};
  return token;
}

void InitSubscribers::Notify() {
  // Tokens are collected first because callbacks may change the map during the run.
  std::vector<int> due;
  for (auto& [token, e] : entries_)
    if (!e.called) due.push_back(token);
  for (int token : due) {
    auto it = entries_.find(token);
    if (it == entries_.end() || it->second.called) continue;  // unsubscribed by an earlier callback
    // Marked before the call, so a Notify made from inside the callback does not run it again.
    it->second.called = true;
    std::function<void()> callback = it->second.callback;  // the callback may unsubscribe itself
    if (callback) callback();
  }
}

int InitSubscribers::waiting() const {
  int n = 0;
  for (auto& [token, e] : entries_) n += e.called ? 0 : 1;
  return n;
}

}  // namespace bistro
