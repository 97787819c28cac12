// FloatingText: a text that rises and grows along scaleCurve for `duration`
// seconds, then destroys its object. It starts at zero scale.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "game/presentation/animation_curve.h"

namespace bistro {

class FloatingText final : public Component {
  BISTRO_COMPONENT(FloatingText)

 public:
  Ref<ui::Text> text;  // on a world-space canvas, usually a child
  AnimationCurve scaleCurve = AnimationCurve::Linear({{0, 0}, {0.15f, 1.2f}, {0.3f, 1}, {1, 1}});
  float moveUpAmount = 2;
  float duration = 1;
  Vector3 scale{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("scaleCurve", scaleCurve);
    v("moveUpAmount", moveUpAmount);
    v("duration", duration, kNonNegative);
    v("scale", scale);
  }

  void Show(const std::string& textString, float rise, float seconds, const Vector3& scaleTo, const Color& color);
  // The drawing order of its canvas (the text's, or the nearest above it).
  void SetSortingOrder(int order);
  int sortingOrder() const;

  void Start() override;

 private:
  Routine Rise();
  Routine Grow();
};

}  // namespace bistro
