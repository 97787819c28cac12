// OrderBubble: the order display above a table, as a player sees it. It is as
// wide as the order lines it shows, it is hidden while its table is off the
// screen or the bubble is more than a quarter off it (so no half-empty box
// hangs at the edge), and it keeps off the cook:
// when the cook's box on the screen (feet to the top of the carried-count
// marker) meets the bubble, the bubble rises (up to `maxLift`) or moves aside
// (up to `maxShift`), whichever is the smaller move that clears it; where
// neither is enough it is hidden until the cook has moved on, then fades back
// in.
//
// The table decides whether the bubble is shown at all (its uiRoot); this only
// sizes it, lifts it and sets its canvas group's alpha.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace bistro {

struct ScreenBox {
  Vector2 min{0, 0}, max{0, 0};
  bool valid = false;  // false when a point is behind the camera
  bool Overlaps(const ScreenBox& o, float margin = 0) const {
    return valid && o.valid && min.x < o.max.x + margin && o.min.x < max.x + margin && min.y < o.max.y + margin &&
           o.min.y < max.y + margin;
  }
  void Add(const Vector2& p);
};

class OrderBubble final : public Component {
  BISTRO_COMPONENT(OrderBubble)
 public:
  Ref<ui::HorizontalLayoutGroup> layout;  // the row of order lines (on the bubble's root)
  Ref<ui::CanvasGroup> canvasGroup;       // the bubble's alpha
  float avoidRadius = 0.7f;   // metres round the cook (its carried-count marker is as wide)
  float avoidHeight = 4.4f;   // metres up from the cook's feet
  float maxLift = 1.2f;       // metres the bubble may rise to clear the cook
  float maxShift = 1.5f;      // or move aside, along its own width
  float margin = 4;           // pixels kept between bubble and cook
  float fadeInTime = 0.25f;   // seconds to come back once clear

  template <class V>
  void Fields(V& v) {
    v("layout", layout);
    v("canvasGroup", canvasGroup);
    v("avoidRadius", avoidRadius);
    v("avoidHeight", avoidHeight);
    v("maxLift", maxLift);
    v("maxShift", maxShift);
    v("margin", margin);
    v("fadeInTime", fadeInTime);
  }

  void Awake() override;
  void LateUpdate() override;

  // Makes the bubble as wide as its shown rows (padding and spacing included).
  void FitToRows();
  // Fits, then places and fades the bubble for this camera and screen.
  void Place(const Camera* camera, const Vector2& screen);

  // The bubble's and the cook's boxes on the screen, in pixels (y up).
  ScreenBox BubbleBox(const Camera& camera, const Vector2& screen) const;
  ScreenBox CookBox(const Camera& camera, const Vector2& screen) const;
  // The same through one camera's projection, worked out once for all the points.
  ScreenBox BubbleBox(const Camera& camera, const ScreenProjection& toScreen) const;
  ScreenBox CookBox(const Camera& camera, const ScreenProjection& toScreen) const;
  float lift() const { return lift_; }    // metres up from where the template puts it
  float shift() const { return shift_; }  // metres aside

 private:
  Ref<Camera> camera_;  // the main camera, looked up again when it goes
  Vector3 restPosition_{0, 0, 0};  // local position as placed in the template
  float lift_ = 0;
  float shift_ = 0;
};

}  // namespace bistro
