// DishSign: the little board over a station that shows the dish it makes.
// The station sets the board's image (its `iconeRenderer`); the board keeps
// one turn in the world, facing the camera, however the station stands.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class DishSign final : public Component {
  BISTRO_COMPONENT(DishSign)
 public:
  Vector3 worldRotation{50, 30, 0};  // Euler angles, degrees: the game camera's view

  template <class V>
  void Fields(V& v) {
    v("worldRotation", worldRotation);
  }

  void OnEnable() override;
  void Start() override;
};

}  // namespace bistro
