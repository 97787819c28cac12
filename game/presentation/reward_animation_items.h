// The two kinds of things the reward animator flies: a currency icon and the
// rising amount text. Each finds its own graphic and rectangle when it wakes
// if the template does not name them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bistro {

class ImageAnimationItem final : public Component {
  BISTRO_COMPONENT(ImageAnimationItem)
 public:
  Ref<ui::Image> Img;
  Ref<ui::RectTransform> Tr;

  template <class V>
  void Fields(V& v) {
    v("Img", Img);
    v("Tr", Tr);
  }

  void Awake() override;
};

class TextAnimatedItem final : public Component {
  BISTRO_COMPONENT(TextAnimatedItem)
 public:
  Ref<ui::Text> Text;
  Ref<ui::RectTransform> Tr;

  template <class V>
  void Fields(V& v) {
    v("Text", Text);
    v("Tr", Tr);
  }

  void Awake() override;
};

}  // namespace bistro
