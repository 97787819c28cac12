// GamePlayFluidityABManagerDoorsWalls: on a level's wall group. With the
// gameplay-fluidity switch on, the fluid variant of the walls and doors
// replaces the original before the first frame; otherwise both stay as placed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bistro {

class GamePlayFluidityABManagerDoorsWalls final : public Component {
  BISTRO_COMPONENT(GamePlayFluidityABManagerDoorsWalls)
 public:
  Ref<GameObject> OriginalGroup;
  Ref<GameObject> FluidGroup;

  template <class V>
  void Fields(V& v) {
    v("OriginalGroup", OriginalGroup);
    v("FluidGroup", FluidGroup);
  }

  void Start() override;
};

}  // namespace bistro
