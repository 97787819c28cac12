// The new-boosters manager as a cooker sees it until boosters are built: a
// cooker that resizes its piles while the unlimited stack runs reports
// itself. Instance is the live manager; with none nothing happens.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class Cooker;

class INewBoostersABManager {
 public:
  virtual ~INewBoostersABManager() = default;
  virtual void ReportUpgrade(Cooker& cooker) = 0;

  static inline Ref<INewBoostersABManager> Instance;
  BISTRO_STATIC_RESET(INewBoostersABManager::Instance, World);
};

}  // namespace bistro
