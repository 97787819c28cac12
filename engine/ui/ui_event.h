// UiEvent: a list of listeners that a UI element calls (a button's onClick).
// Listeners run in the order added; one may add or remove listeners, or destroy
// the element, while the event runs: the calls of that run are fixed at its start.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bistro::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    auto calls = listeners_;
    for (auto& [id, fn] : calls) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace bistro::ui
