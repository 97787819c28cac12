// MobileInput: the cook's steering, as the walker reads it.
//
// A touch that goes down where no UI element is (on any canvas with a
// raycaster) starts a drag: the virtual joystick's centre is where the finger
// went down, its radius maxDist is screenPercent of the screen height, and
// the finger's offset from the centre in radii, turned 30 degrees about the
// vertical axis (joystick_math.h), is the input. A finger beyond the rim
// gives that one frame's input longer than 1 and pulls the centre after it,
// so the next frames read at most 1. A touch that goes down on the UI
// belongs to the UI and never steers, wherever it is dragged.
//
// The joystick is drawn (ring and knob: two squares under a screen-space
// canvas, direct children of it) only when showVirtualJoystick and the
// joystick setting are both on; with the setting off the drag still steers.
// While the game is paused (time scale at or below 0.001) nothing steers and
// the joystick is hidden.
//
// With no drag in progress the keyboard and gamepad steer: the "Horizontal"
// and "Vertical" axes are up the screen and to its right, turned the same way
// as the joystick. A drag wins over them.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/motion/character_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace bistro {

class MobileInput final : public Component, public ICharacterInput {
  BISTRO_COMPONENT(MobileInput)
 public:
  Vector2 joystickCenterPos{0, 0};  // screen pixels, bottom-left origin
  Vector2 lastMousePos{0, 0};
  float horizontalValue = 0;        // the joystick's input (world x)
  float verticalValue = 0;          // (world z)
  Ref<GameObject> joystickCanvas;
  Ref<ui::RectTransform> joystickBackground;  // the ring
  Ref<ui::RectTransform> joystick;            // the knob
  bool showVirtualJoystick = true;
  bool useKeyboard = true;          // the movement axes steer between drags
  std::vector<Ref<ui::GraphicRaycaster>> graphicRaycasters;
  Ref<ui::EventSystem> eventSystem;
  float maxDist = 0;                // the joystick radius, pixels
  float screenPercent = 0.06f;      // the radius as a fraction of the screen height
  bool isPressingDown = false;      // a drag that started outside the UI is in progress

  template <class V>
  void Fields(V& v) {
    v("joystickCenterPos", joystickCenterPos);
    v("lastMousePos", lastMousePos);
    v("horizontalValue", horizontalValue);
    v("verticalValue", verticalValue);
    v("joystickCanvas", joystickCanvas);
    v("joystickBackground", joystickBackground);
    v("joystick", joystick);
    v("showVirtualJoystick", showVirtualJoystick);
    v("useKeyboard", useKeyboard);
    v("graphicRaycasters", graphicRaycasters);
    v("eventSystem", eventSystem);
    v("maxDist", maxDist);
    v("screenPercent", screenPercent);
    v("isPressingDown", isPressingDown);
  }

  static constexpr float kPausedTimeScale = 0.001f;

  // 0 while the component is disabled.
  float GetHorizontalMovementInput() const override;
  float GetVerticalMovementInput() const override;
  Axes GetMovementInput() const override;
  bool IsJumpKeyPressed() const override { return false; }

  // Whether a UI element of any raycaster lies under a screen point.
  bool IsOverUi(const Vector2& screenPoint) const;

  void Start() override;
  void Update() override;

 private:
  void Press(const Vector2& touch);
  void Drag(const Vector2& touch);
  void Release();
  void Draw(const Vector2& touch);
  void FindRaycasters();
  void ShowJoystick(bool shown);
  bool JoystickShown() const;
  Vector2 KeyInput() const;
};

}  // namespace bistro
