// The mouse-trap manager as the cheese booster sees it until pests are built:
// StartCheeseTrap sets the trap for `seconds`. Instance is the live manager;
// with none a cheese booster only shows its timer row and hides its kind.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ICheeseTrapManager {
 public:
  virtual ~ICheeseTrapManager() = default;
  virtual void StartCheeseTrap(float seconds) = 0;

  static inline Ref<ICheeseTrapManager> Instance;
  BISTRO_STATIC_RESET(ICheeseTrapManager::Instance, World);
};

}  // namespace bistro
