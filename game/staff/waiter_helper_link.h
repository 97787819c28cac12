// What unlock pads tell the waiter hint until the hint is built: a waiter has
// been hired. Instance is the live hint; with none nothing is told.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IWaiterHelper {
 public:
  virtual ~IWaiterHelper() = default;
  virtual void ReportUnlock() = 0;

  static inline Ref<IWaiterHelper> Instance;
  BISTRO_STATIC_RESET(IWaiterHelper::Instance, World);
};

}  // namespace bistro
