// What unlock pads tell the unloader hint until the hint is built: an unloader
// worker has been hired. Instance is the live hint; with none nothing is told.
#pragma once

#include "engine/core/ref.h"

namespace bistro {

class IUnloaderHelper {
 public:
  virtual ~IUnloaderHelper() = default;
  virtual void ReportUnlock() = 0;

  static inline Ref<IUnloaderHelper> Instance;
};

}  // namespace bistro
