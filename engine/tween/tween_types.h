// Small shared vocabulary of the tween library.
#pragma once

#include <cstdint>

#include "engine/math/easing.h"

namespace bistro::tween {

enum class LoopType : uint8_t {
  Restart,  // each loop plays from the start again
  Yoyo,     // every second loop plays backward
};

enum class RotateMode : uint8_t {
  Shortest,  // quaternion slerp: 350 -> 10 degrees turns 20 degrees through 0
  Full,      // Euler angles lerped as given: 0 -> 720 spins twice
};

// A tween or a sequence in the manager's slot table. A stale id (its slot was
// reused or freed) never matches: generations are unique across the process.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: none
  bool IsNone() const { return generation == 0; }
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

// One easing for the whole game; new tweens take it unless they set their own.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace bistro::tween
