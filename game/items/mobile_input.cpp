/*
 * Turns touches, or the keyboard axes when no drag is running, into the movement input that the
 * three getters return. Update sends the touch through Press, Drag or Release; these write the
 * stored axis values and isPressingDown, and the getters only read them. Press has to come before
 * Drag, because it sets the centre that Drag measures from.
 */
#include "game/items/mobile_input.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/items/joystick_manager.h"
#include "game/items/joystick_math.h"

namespace bistro {

namespace {

// Places a square of `side` pixels centred on a screen point; `rt` is a direct child of a screen-space canvas.
void PlaceSquare(ui::RectTransform& rt, const Vector2& screenPoint, float side) {
  const ui::Canvas* canvas = rt.GetComponentInParent<ui::Canvas>(true);
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const Vector2 half = canvas ? canvas->canvasSize() * 0.5f : Vector2{0, 0};
  rt.SetSizeWithCurrentAnchors(ui::RectAxis::Horizontal, side / scale);
  rt.SetSizeWithCurrentAnchors(ui::RectAxis::Vertical, side / scale);
  // Dividing by the scale turns pixels into canvas units, and subtracting half moves the origin
  // from the corner to the middle. At scale 2 on a 960 x 540 canvas, the point (960, 540) becomes
  // (480, 270) and then (0, 0), before the anchor reference is taken off.
  rt.SetAnchoredPosition(screenPoint / scale - half - rt.AnchorReference());
}

// A NaN or infinite axis reading counts as no input.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void MobileInput::Start() {
  maxDist = screenPercent * static_cast<float>(Screen::height);
  ShowJoystick(false);
  if (!eventSystem) eventSystem = GetComponent<ui::EventSystem>();
  if (!eventSystem) eventSystem = ui::EventSystem::current();
  FindRaycasters();
}

// Canvases made after the first frame (popups, screens opened later) count too:
// a tap on their buttons must not walk the cook.
void MobileInput::FindRaycasters() {
  graphicRaycasters.clear();
  for (ui::GraphicRaycaster* r : world().FindObjectsOfType<ui::GraphicRaycaster>(true)) graphicRaycasters.push_back(r);
}

bool MobileInput::IsOverUi(const Vector2& screenPoint) const {
  for (const Ref<ui::GraphicRaycaster>& r : graphicRaycasters)
    if (const ui::GraphicRaycaster* raycaster = r.Get(); raycaster && !raycaster->Raycast(screenPoint).empty())
      return true;
  return false;
}

void MobileInput::Update() {
  // The release also ends a running drag, so a finger held through the pause does not steer
  // afterwards until it goes down again.
  if (Time::timeScale <= kPausedTimeScale) {
    Release();
    Input::ResetInputAxes();
    return;
  }
  if (Input::GetTouchDown())
    Press(Input::touchPosition());
  else if (Input::GetTouch() && isPressingDown)
    Drag(Input::touchPosition());
  else
    Release();
}

void MobileInput::Press(const Vector2& touch) {
  joystickCenterPos = touch;
  lastMousePos = touch;
  maxDist = screenPercent * static_cast<float>(Screen::height);
  // The list is rebuilt before the UI test, so the test sees the canvases that exist at this
  // touch.
  FindRaycasters();
  if (IsOverUi(touch)) return;
  const bool shown = showVirtualJoystick && JoystickManager::JoystickOn();
  ShowJoystick(shown);
  if (shown) Draw(touch);
  isPressingDown = true;
}

void MobileInput::Drag(const Vector2& touch) {
  maxDist = screenPercent * static_cast<float>(Screen::height);
  // The deflection is read before the centre moves, so a finger beyond the rim counts in full this
  // frame. At 0.06 of a 1000 pixel screen the radius is 60, and a finger 120 pixels away reads 2.
  const Vector2 input = joystick::Deflection(touch, joystickCenterPos, maxDist);
  horizontalValue = input.x;
  verticalValue = input.y;
  joystickCenterPos = joystick::FollowCentre(touch, joystickCenterPos, maxDist);
  if (JoystickShown()) Draw(touch);
  lastMousePos = touch;
}

void MobileInput::Release() {
  horizontalValue = 0;
  verticalValue = 0;
  ShowJoystick(false);
  isPressingDown = false;
}

void MobileInput::Draw(const Vector2& touch) {
  if (ui::RectTransform* ring = joystickBackground.Get())
    PlaceSquare(*ring, joystickCenterPos, joystick::kRingSide * maxDist);
  if (ui::RectTransform* knob = joystick.Get()) PlaceSquare(*knob, touch, joystick::kKnobSide * maxDist);
}

void MobileInput::ShowJoystick(bool shown) {
  if (GameObject* canvas = joystickCanvas.Get(); canvas && canvas->activeSelf() != shown) canvas->SetActive(shown);
}

bool MobileInput::JoystickShown() const {
  GameObject* canvas = joystickCanvas.Get();
  return canvas && canvas->activeSelf();
}

Vector2 MobileInput::KeyInput() const {
  if (!useKeyboard) return {0, 0};
  return joystick::ScreenToWorld({Finite(Input::GetAxisRaw("Horizontal")), Finite(Input::GetAxisRaw("Vertical"))});
}

float MobileInput::GetHorizontalMovementInput() const {
  // Disabling does not clear the stored values, so each getter checks for it.
  if (!enabled()) return 0;
  return isPressingDown ? horizontalValue : KeyInput().x;
}

float MobileInput::GetVerticalMovementInput() const {
  if (!enabled()) return 0;
  return isPressingDown ? verticalValue : KeyInput().y;
}

ICharacterInput::Axes MobileInput::GetMovementInput() const {
  if (!enabled()) return {};
  if (isPressingDown) return {horizontalValue, verticalValue};
  // Read once, so both axes come from the same key sample.
  const Vector2 keys = KeyInput();
  return {keys.x, keys.y};
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MobileInput)
