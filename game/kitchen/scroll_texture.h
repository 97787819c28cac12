// ScrollTexture: slides a material's texture along `direction`, turning the
// direction a little every frame (a conveyor belt's moving surface).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class ScrollTexture final : public Component {
  BISTRO_COMPONENT(ScrollTexture)
 public:
  Vector2 direction{0, 1};
  float speed = 0;
  float rotateSpeed = 0;  // degrees per frame
  std::string mat;        // material name; the own renderer's material at start
  Vector2 textureOffset{0, 0};
  std::string textureName = "_MainTex";

  template <class V>
  void Fields(V& v) {
    v("direction", direction);
    v("speed", speed);
    v("rotateSpeed", rotateSpeed);
    v("mat", mat);
    v("textureOffset", textureOffset);
    v("textureName", textureName);
  }

  void Start() override;
  void Update() override;
};

}  // namespace bistro
