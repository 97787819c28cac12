// ScrollTexture: slides a material's texture along `direction`, turning the
// direction a little every frame (a conveyor belt's moving surface).
// Our belts are drawn with slats: each of `slats` rides along its parent's z
// axis, `slatTravel` world units per unit of the offset's y, round a loop of
// `slatLoop` units centred on the object, spaced evenly. `running` false
// holds the belt where it is (its owner stops it while idle).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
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
  bool running = true;
  std::vector<Ref<Transform>> slats;
  float slatTravel = 0;  // world units per unit of offset (its sign sets the way round)
  float slatLoop = 1;    // world units

  template <class V>
  void Fields(V& v) {
    v("direction", direction);
    v("speed", speed);
    v("rotateSpeed", rotateSpeed);
    v("mat", mat);
    v("textureOffset", textureOffset);
    v("textureName", textureName);
    v("running", running);
    v("slats", slats);
    v("slatTravel", slatTravel);
    v("slatLoop", slatLoop, kNonNegative);
  }

  void Start() override;
  void Update() override;
  // Where the slats stand for the present offset.
  void PlaceSlats();
};

}  // namespace bistro
