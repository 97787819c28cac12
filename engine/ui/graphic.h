// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A
// graphic is drawn, in hierarchy order (later siblings on top), when its object
// is active under an active canvas; with raycastTarget it is also what touches
// hit (see EventSystem).
#pragma once

#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

class Graphic : public UiBehaviour {
 public:
  Color color;
  bool raycastTarget = true;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
  UiKind uiKind() const override { return UiKind::Graphic; }

  void SetAlpha(float alpha) { color.a = alpha; }
  // The colour drawn, before canvas-group alpha: colour x the tint of the button it shows
  // (as of this frame's layout, laid out first if it is not there yet).
  Color drawnColor() const;

 private:
  friend class UiLayout;
  Color LaidOutColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * shown_};
  }
  friend class Selectable;
  friend class Toggle;
  Color tint_;         // set by the Selectable that targets this graphic
  float shown_ = 1;    // 0 while a Toggle that owns this graphic is off
};

}  // namespace bistro::ui
