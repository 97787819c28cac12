// CheeseTrapBooster: sets the mouse trap for `timer` seconds (through the
// mouse-trap manager). Row "奶酪陷阱"; every cheese booster leaves the scene
// meanwhile. Each registers with the booster manager while it exists.
#pragma once

#include "game/monetization/booster.h"

namespace bistro {

class CheeseTrapBooster final : public Booster {
  BISTRO_COMPONENT(CheeseTrapBooster)
 public:
  static constexpr const char* kTimerTitle = "奶酪陷阱";
  float timer = 300;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("timer", timer, kNonNegative);
  }

  void Start() override;
  void OnDestroy() override;
  void GiveBooster() override;
  int FreeCode() const override { return 1; }
};

}  // namespace bistro
