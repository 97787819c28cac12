/*
 * Animates a button's scale and glare with named coroutines and dims its graphics when it is
 * disabled. Pointer events start the press and release bounces, both computed from the scale
 * recorded in Awake. For the glare, glareEnabled holds the lasting wish and glareShowing tells
 * whether the sweep is running, so OnEnable can restart a sweep that OnDisable ended.
 */
#include "game/presentation/button_ui.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace bistro {
namespace {

constexpr const char* kPressRoutine = "Press";
constexpr const char* kReleaseRoutine = "Release";
constexpr const char* kGlareRoutine = "Glare";

void SetAlpha(ui::Graphic* g, float alpha) {
  if (g) g->SetAlpha(alpha);
}

}  // namespace

void ButtonUI::Awake() {
  button_ = GetComponent<ui::Button>();
  // Bounces multiply this recorded scale, not the current one, so interrupted bounces do not add
  // up.
  startingScale = transform().localScale();
  if (auto* rect = GetComponent<ui::RectTransform>()) size = rect->size();
}

void ButtonUI::OnEnable() {
  if (ui::Image* g = glare.Get()) g->transform().SetLocalPosition({-size.x, 0, 0});
  if (glareEnabled)
    ShowGlare();
  else
    HideGlare();
}

void ButtonUI::OnDisable() {
  StopCoroutine(kPressRoutine);
  StopCoroutine(kReleaseRoutine);
  // A button switched off in mid-bounce would otherwise come back at the wrong size.
  transform().SetLocalScale(startingScale);
  // Switching the object off ends its routines, the glare's too: it starts again when it is back.
  glareShowing = false;
}

bool ButtonUI::ButtonEnabled() const {
  const ui::Button* b = button_.Get();
  // An object without a Button component counts as enabled while it is active.
  return isActiveAndEnabled() && (!b || b->enabled());
}

void ButtonUI::Pressed() {
  if (!ButtonEnabled()) return;
  StopCoroutine(kPressRoutine);
  StartCoroutine(kPressRoutine, Press());
}

void ButtonUI::Released() {
  if (!ButtonEnabled()) return;
  StopCoroutine(kReleaseRoutine);
  StartCoroutine(kReleaseRoutine, Release());
}

Routine ButtonUI::Press() {
  // Frames 0 to 8 cover curve times 0 to 1; on the default curve frame 4 gives 0.95. The last
  // scale, 0.9, then holds until the release.
  for (int i = 0; i < kPressFrames; ++i) {
    transform().SetLocalScale(startingScale * pressCurve.Evaluate(static_cast<float>(i) * 0.125f));
    co_await NextFrame{};
  }
}

Routine ButtonUI::Release() {
  // Eleven frames cover times 0 to 1 in tenths. The default curve starts at 0.9, where a full
  // press ends, and peaks at 1.05 on frame 5.
  for (int i = 0; i < kReleaseFrames; ++i) {
    transform().SetLocalScale(startingScale * releaseCurve.Evaluate(static_cast<float>(i) / 10.0f));
    co_await NextFrame{};
  }
}

Routine ButtonUI::Glare() {
  for (;;) {
    for (int i = 0; i <= kGlareFrames; ++i) {
      if (ui::Image* g = glare.Get()) {
        Vector3 p = g->transform().localPosition();
        // The sweep runs from one width left to one width right: for a width of 200, x is -200 at
        // frame 0, 0 at frame 20 and 200 at frame 40.
        p.x = size.x * (static_cast<float>(i) / kGlareFrames * 2) - size.x;
        g->transform().SetLocalPosition(p);
      }
      co_await NextFrame{};
    }
    co_await WaitForSeconds(kGlarePause);
  }
}

void ButtonUI::ShowGlare() {
  // Switched off, the button shows its glare when it is back (OnEnable).
  if (glareShowing || !isActiveAndEnabled()) return;
  // The flag keeps a second call from starting another sweep.
  glareShowing = true;
  if (ui::Image* g = glare.Get()) g->gameObject().SetActive(true);
  StartCoroutine(kGlareRoutine, Glare());
}

void ButtonUI::HideGlare() {
  if (!glareShowing) return;
  glareShowing = false;
  StopCoroutine(kGlareRoutine);
  if (ui::Image* g = glare.Get()) g->gameObject().SetActive(false);
}

void ButtonUI::EnableGlare() {
  glareEnabled = true;
  ShowGlare();
}

void ButtonUI::DisableGlare() {
  glareEnabled = false;
  HideGlare();
}

void ButtonUI::SetButtonText(const std::string& text) {
  if (ui::Text* t = buttonText.Get()) t->text = text;
}

void ButtonUI::SetButtonColor(const Color& color) {
  if (ui::Image* front = buttonFront.Get()) front->color = color;
}

void ButtonUI::SetAlphas(float alpha) {
  SetAlpha(buttonFront.Get(), alpha);
  SetAlpha(buttonText.Get(), alpha);
  SetAlpha(buttonImage.Get(), alpha);
}

void ButtonUI::Enable() {
  if (ui::Button* b = button_.Get()) b->SetEnabled(true);
  SetAlphas(1);
  if (glareEnabled) ShowGlare();
}

void ButtonUI::Disable(bool dim) {
  if (ui::Button* b = button_.Get()) b->SetEnabled(false);
  // Without dim the button stops working but keeps its full alpha.
  SetAlphas(dim ? kDimAlpha : 1);
  HideGlare();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ButtonUI)
