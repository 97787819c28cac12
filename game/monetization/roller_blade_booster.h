// RollerBladeBooster: roller skates for `timer` seconds. Row "加速轮滑"; the
// kind stays out of the draw while the skates run.
#pragma once

#include "game/monetization/booster.h"

namespace bistro {

class RollerBladeBooster final : public Booster {
  BISTRO_COMPONENT(RollerBladeBooster)
 public:
  static constexpr const char* kTimerTitle = "加速轮滑";
  float timer = 300;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("timer", timer, kNonNegative);
  }

  void GiveBooster() override;
};

}  // namespace bistro
