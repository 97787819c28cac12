// ButtonUI: the look of a UI button: a bounce when pressed and released, a
// glare that sweeps across it every two seconds, and a dimmed look while it is
// switched off. Press and release come from the button's own pointer down and up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"
#include "game/presentation/animation_curve.h"

namespace bistro {

class ButtonUI final : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
  BISTRO_COMPONENT(ButtonUI)
 public:
  static constexpr int kGlareFrames = 40;  // the sweep takes one frame more than this
  static constexpr float kGlarePause = 2;  // seconds between sweeps
  static constexpr int kPressFrames = 9;
  static constexpr int kReleaseFrames = 11;
  static constexpr float kDimAlpha = 0.7f;

  bool glareEnabled = false;
  Ref<ui::Image> glare;
  Ref<ui::Text> buttonText;
  Ref<ui::Image> buttonImage;
  Ref<ui::Image> buttonFront;
  AnimationCurve pressCurve = AnimationCurve::Linear({{0, 1}, {1, 0.9f}});
  AnimationCurve releaseCurve = AnimationCurve::Linear({{0, 0.9f}, {0.5f, 1.05f}, {1, 1}});
  Vector2 size{0, 0};             // the button's rectangle, recorded at creation
  Vector3 startingScale{1, 1, 1};  // its local scale, recorded at creation
  bool glareShowing = false;

  template <class V>
  void Fields(V& v) {
    v("glareEnabled", glareEnabled);
    v("glare", glare);
    v("buttonText", buttonText);
    v("buttonImage", buttonImage);
    v("buttonFront", buttonFront);
    v("pressCurve", pressCurve);
    v("releaseCurve", releaseCurve);
  }

  void Pressed();
  void Released();
  void SetButtonText(const std::string& text);
  void SetButtonColor(const Color& color);
  void Enable();
  void Disable(bool dim);
  void EnableGlare();
  void DisableGlare();
  void ShowGlare();
  void HideGlare();

  void OnPointerDown(const ui::PointerEventData&) override { Pressed(); }
  void OnPointerUp(const ui::PointerEventData&) override { Released(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ButtonEnabled() const;
  void SetAlphas(float alpha);
  Routine Press();
  Routine Release();
  Routine Glare();
  Ref<ui::Button> button_;
};

}  // namespace bistro
