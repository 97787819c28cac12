// The state that Input reads and InputFeed writes (private to this folder).
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>

#include "engine/math/math.h"

namespace bistro::input_detail {

// One button (the touch or a key): fed changes wait in a queue and are taken
// one per frame, so that a quick press and release shows as two frames.
struct Button {
  struct Change {
    bool held;
    Vector2 position;
  };
  std::deque<Change> pending;
  bool held = false;
  bool down = false;
  bool up = false;

  void Feed(bool h, const Vector2& position) {
    bool last = pending.empty() ? held : pending.back().held;
    if (h != last) pending.push_back({h, position});
  }
  // Returns the position of the change taken, if any.
  bool Latch(Vector2* position) {
    down = up = false;
    if (pending.empty()) return false;
    Change c = pending.front();
    pending.pop_front();
    down = c.held && !held;
    up = !c.held && held;
    held = c.held;
    if (position) *position = c.position;
    return true;
  }
};

struct State {
  Button touch;
  Vector2 fedTouchPosition{0, 0};
  Vector2 touchPosition{0, 0};
  std::map<std::string, Button> keys;  // canonical names
  Vector2 fedStick{0, 0};
  Vector2 stick{0, 0};
  bool reset = false;  // ResetInputAxes until the next frame
  std::set<std::string> reported;  // unknown names already reported
};

State& Get();
void ReportUnknown(const std::string& what);

}  // namespace bistro::input_detail
