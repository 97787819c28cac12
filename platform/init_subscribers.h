// The subscribers to a publisher SDK's end of initialisation: each callback
// runs once, at the first Notify after the SDK is ready, whether it subscribed
// before or after that moment.
#pragma once

#include <functional>
#include <map>

namespace bistro {

class InitSubscribers {
 public:
  int Add(std::function<void()> callback);
  void Remove(int token) { entries_.erase(token); }
  // Runs every callback that has not run yet. Callbacks may subscribe or
  // unsubscribe while this runs; a callback added meanwhile waits for the next call.
  void Notify();
  int size() const { return static_cast<int>(entries_.size()); }
  int waiting() const;

 private:
  struct Entry {
    std::function<void()> callback;
    bool called = false;
  };
  std::map<int, Entry> entries_;
  int nextToken_ = 1;
};

}  // namespace bistro
