// WaiterHelper: the hint that points the player at the waiter's unlock area
// until a waiter has been hired once in the game ("waiterHelperHasUnlocked",
// one key for the whole game). It shows while the wallet holds the unlock
// price and more than one table is open, and no other hint owns the arrow.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "game/staff/helper_base.h"
#include "game/staff/waiter_helper_link.h"

namespace bistro {

class WaiterHelper final : public HelperBase, public IWaiterHelper {
  BISTRO_COMPONENT(WaiterHelper)
 public:
  static inline Ref<WaiterHelper> Instance;  // also IWaiterHelper::Instance, for the unlock pads
  BISTRO_STATIC_RESET(WaiterHelper::Instance, Scene);
  static constexpr int unlockCost = 20;

  template <class V>
  void Fields(V& v) {
    HelperBase::Fields(v);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // From the unlock area that hired a waiter: the hint goes for good.
  void ReportUnlock() override;
  bool CheckShouldShow() const;
  void ConditionalShow();
};

}  // namespace bistro
