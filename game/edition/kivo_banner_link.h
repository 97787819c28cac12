// The distribution SDK's banner as the scene hooks show it until the main
// canvas is built. Instance is the live canvas; with none no banner shows.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IKivoBanner {
 public:
  virtual ~IKivoBanner() = default;
  virtual void ShowBanner() = 0;

  static inline Ref<IKivoBanner> Instance;
  BISTRO_STATIC_RESET(IKivoBanner::Instance, World);
};

}  // namespace bistro
