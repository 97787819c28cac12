// What unlock pads tell the waiter hint until the hint is built: a waiter has
// been hired. Instance is the live hint; with none nothing is told.
#pragma once

#include "engine/core/ref.h"

namespace bistro {

class IWaiterHelper {
 public:
  virtual ~IWaiterHelper() = default;
  virtual void ReportUnlock() = 0;

  static inline Ref<IWaiterHelper> Instance;
};

}  // namespace bistro
