// Emoji: a short-lived reaction icon over a customer's head. It pops in,
// rises 3 units over `duration`, fades out over the second half and then
// removes its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace bistro {

class Emoji final : public Component {
  BISTRO_COMPONENT(Emoji)
 public:
  static constexpr float kPopTime = 0.3f;
  static constexpr float kRise = 3;

  Ref<ui::Image> emojiImage;
  float duration = 2;  // seconds
  Ref<Transform> canvas;  // the object holding the image; scaled in from zero

  template <class V>
  void Fields(V& v) {
    v("emojiImage", emojiImage);
    v("duration", duration, kNonNegative);
    v("canvas", canvas);
  }

  void Start() override;
  void FadeOut();
  void DestroySelf();
};

}  // namespace bistro
