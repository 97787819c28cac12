// InputFeed: how the window, the script driver and tests hand input to the game.
// Feeding changes nothing that the game reads until the next BeginFrame, which
// the frame loop calls in FramePhase::Input (see InputSampler).
#pragma once

#include <string_view>

#include "engine/math/math.h"

namespace bistro {

class InputFeed {
 public:
  // The primary touch: pressed or not, at a screen position (pixels, bottom-left origin).
  static void SetTouch(bool held, const Vector2& position);
  // Moves the touch (held or not) without pressing or releasing it.
  static void MoveTouch(const Vector2& position);
  // An unknown key name is reported and ignored.
  static void SetKey(std::string_view key, bool held);
  // The gamepad's left stick; each axis is clamped to [-1, 1].
  static void SetStick(const Vector2& value);
  // The drawable size; sizes below 1 pixel are raised to 1.
  static void SetScreenSize(int width, int height);

  // Makes the fed input the state of the frame that begins now.
  static void BeginFrame();
  // Nothing held, nothing pending, the stick centred, a 1080 x 1920 screen, no name reported yet.
  static void Reset();
};

}  // namespace bistro
