// Input: what the player did, as of the start of this frame.
//
// The state changes once per frame, when the frame loop samples the fed input
// (InputSampler, FramePhase::Input): "down" and "up" are true for exactly that
// one frame, "held" from the down frame until the up frame (exclusive). A press
// and a release fed between two frames are not lost: the press shows this frame
// and the release the next.
//
// Screen positions are in pixels with the origin at the bottom-left corner of
// the screen, x to the right and y up (a window converts its top-left mouse
// coordinates: y = height - 1 - mouseY).
//
// Keys are named as the game writes them: "Escape", "T", "W", "A", "S", "D",
// "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Return", letters,
// "Alpha0".."Alpha9", "F1".."F12" (case does not matter; "Up", "Esc", "Enter"
// are accepted too). An unknown name is reported once and reads as not pressed.
#pragma once

#include <string_view>

#include "engine/math/math.h"

namespace bistro {

// The size of the screen (the window's drawable area, or the headless screen), in pixels.
struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
};

class Input {
 public:
  // The primary touch; the window maps the left mouse button onto it.
  static bool GetTouchDown();  // went down this frame
  static bool GetTouch();      // is held (true in the frame it went down)
  static bool GetTouchUp();    // went up this frame
  static Vector2 touchPosition();
  static int touchCount();  // 1 while held and in the frame it goes up, else 0

  // The same touch in the words of a mouse; only button 0 exists.
  static bool GetMouseButtonDown(int button) { return button == 0 && GetTouchDown(); }
  static bool GetMouseButton(int button) { return button == 0 && GetTouch(); }
  static bool GetMouseButtonUp(int button) { return button == 0 && GetTouchUp(); }
  static Vector3 mousePosition() {
    Vector2 p = touchPosition();
    return {p.x, p.y, 0};
  }

  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // "Horizontal" (A/D, left/right arrows, stick x) and "Vertical" (S/W, down/up
  // arrows, stick y): keys give -1, 0 or 1, the stick adds its value, and the sum
  // is clamped to [-1, 1]. There is no smoothing: GetAxis is GetAxisRaw.
  static float GetAxisRaw(std::string_view axis);
  static float GetAxis(std::string_view axis) { return GetAxisRaw(axis); }
  static Vector2 stick();  // the gamepad's left stick, each axis in [-1, 1]

  // Until the next frame every axis reads 0 and no touch or key reads pressed.
  // Held keys and touches read held again from the next frame (without a new "down").
  static void ResetInputAxes();
};

}  // namespace bistro
