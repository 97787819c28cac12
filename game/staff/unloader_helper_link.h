// What unlock pads tell the unloader hint until the hint is built: an unloader
// worker has been hired. Instance is the live hint; with none nothing is told.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IUnloaderHelper {
 public:
  virtual ~IUnloaderHelper() = default;
  virtual void ReportUnlock() = 0;

  static inline Ref<IUnloaderHelper> Instance;
  BISTRO_STATIC_RESET(IUnloaderHelper::Instance, World);
};

}  // namespace bistro
