// CoinDoublerBooster: double earnings for `time` seconds; the row carries the
// booster's own title. The kind stays out of the draw meanwhile.
#pragma once

#include "game/monetization/booster.h"

namespace bistro {

class CoinDoublerBooster final : public Booster {
  BISTRO_COMPONENT(CoinDoublerBooster)
 public:
  float time = 0;  // set by each template

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("time", time, kNonNegative);
  }

  void GiveBooster() override;
};

}  // namespace bistro
