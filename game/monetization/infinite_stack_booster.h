// InfiniteStackBooster: the cook and the cookers carry without limit for
// `timer` seconds. Row "无限负重". GiveBooster(t) grants it without a pick-up
// (rewards): the kind then stays out of the draw for t seconds.
#pragma once

#include "game/monetization/booster.h"

namespace bistro {

class InfiniteStackBooster final : public Booster {
  BISTRO_COMPONENT(InfiniteStackBooster)
 public:
  static constexpr const char* kTimerTitle = "无限负重";
  float timer = 300;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("timer", timer, kNonNegative);
  }

  void GiveBooster() override;
  void GiveBooster(float t);
  int FreeCode() const override { return 3; }
};

}  // namespace bistro
