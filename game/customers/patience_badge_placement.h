// PatienceBadgePlacement: puts a lent patience badge on the screen just in
// front of (below) its group's table, so a player sees at once whose patience it
// is, while the table's order bubble above stays clear. A badge
// whose table is off the screen waits at the nearest edge of the safe area,
// clear of the wallet and the level's name board at the top.
//
// The badge's RectTransform is anchored at its parent's lower-left corner; its
// parent fills the screen canvas.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/customers/customer_patience_ui.h"

namespace bistro {

class PatienceBadgePlacement final : public Component {
  BISTRO_COMPONENT(PatienceBadgePlacement)
 public:
  Ref<CustomerPatienceUI> badge;
  Vector3 worldOffset{0, 0, 0};    // from the table's origin, before projecting
  Vector2 screenOffset{0, -70};    // canvas units from the projected point: below the table, under its bubble
  Vector4 safeArea{8, 8, 250, 60};  // canvas units kept free round the badges: left, right, top, bottom

  template <class V>
  void Fields(V& v) {
    v("badge", badge);
    v("worldOffset", worldOffset);
    v("screenOffset", screenOffset);
    v("safeArea", safeArea);
  }

  void LateUpdate() override;
  // Where the badge goes, in canvas units from the lower-left corner, for a
  // canvas of `canvasSize` units drawn `scale` pixels per unit.
  Vector2 Position(const Camera& camera, const Vector2& screen, const Vector2& canvasSize, float scale) const;
 private:
  Ref<Camera> camera_;  // the main camera, looked up again when it goes
};

}  // namespace bistro
