// ProgressBar: the star bar: a slider over 0..1 with three stars whose fills
// grow over the last stretch before each star's place on the bar.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace bistro {

class ProgressBar final : public Component {
  BISTRO_COMPONENT(ProgressBar)
 public:
  // The part of the bar over which each star fills.
  struct Span {
    float from, to;
  };
  static constexpr Span kStar1{0.054f, 0.2f};
  static constexpr Span kStar2{0.354f, 0.5f};
  static constexpr Span kStar3{0.854f, 1.0f};

  Ref<GameObject> star1;
  Ref<GameObject> star2;
  Ref<GameObject> star3;
  Ref<ui::Image> imgStar1;
  Ref<ui::Image> imgStar2;
  Ref<ui::Image> imgStar3;
  Ref<ui::Slider> slider;
  int starCount = 3;
  float testPercent = 0;  // for trying the bar out in the editor

  template <class V>
  void Fields(V& v) {
    v("star1", star1);
    v("star2", star2);
    v("star3", star3);
    v("imgStar1", imgStar1);
    v("imgStar2", imgStar2);
    v("imgStar3", imgStar3);
    v("slider", slider);
    v("starCount", starCount, kNonNegative);
    v("testPercent", testPercent);
  }

  // A percent outside 0..1 is held at the nearest end; one that is not a number reads as 0.
  void SetPercent(float percent);
  int GetStarCount() const { return starCount; }

  // How full a star over `span` is at `percent`, 0..1.
  static float StarFill(Span span, float percent);
};

}  // namespace bistro
