// MagnetBooster: the cook pulls in coins for `time` seconds. Row "金币吸磁";
// a permanent one comes back when the magnet ends.
#pragma once

#include "game/monetization/booster.h"

namespace bistro {

class MagnetBooster final : public Booster {
  BISTRO_COMPONENT(MagnetBooster)
 public:
  static constexpr const char* kTimerTitle = "金币吸磁";
  float time = 300;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("time", time, kNonNegative);
  }

  void GiveBooster() override;
  int FreeCode() const override { return 2; }
};

}  // namespace bistro
