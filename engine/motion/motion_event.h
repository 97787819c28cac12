// MotionEvent: a list of listeners that a movement component calls when
// something happens to it (landing, jumping). Listeners are not fields: a copy
// of the component starts with none.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bistro {

class MotionEvent {
 public:
  using Listener = std::function<void()>;

  // Returns the id to unsubscribe with (never 0). An empty listener is not added and gives 0.
  int Subscribe(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every listener subscribed when the call began; a listener may unsubscribe any of them.
  void Raise() {
    std::vector<Entry> now = listeners_;
    for (Entry& e : now)
      if (IsSubscribed(e.id)) e.listener();
  }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  bool IsSubscribed(int id) const {
    for (const Entry& e : listeners_)
      if (e.id == id) return true;
    return false;
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace bistro
