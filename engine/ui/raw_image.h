// RawImage: shows a texture by name, such as the render texture a camera draws
// into (the renderer resolves the name). uvRect picks the part shown: x, y, width, height in 0..1.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace bistro::ui {

class RawImage final : public Graphic {
  BISTRO_COMPONENT(RawImage)
 public:
  std::string texture;
  Vector4 uvRect{0, 0, 1, 1};

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("texture", texture);
    v("uvRect", uvRect);
  }
};

}  // namespace bistro::ui
