// The infinite-stack booster's flag as the stack counter reads it until the
// booster manager is built. Instance is the live manager; with none the
// booster never runs.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IInfiniteStackBooster {
 public:
  virtual ~IInfiniteStackBooster() = default;
  virtual bool infiniteStackEnabled() const = 0;

  static inline Ref<IInfiniteStackBooster> Instance;
  BISTRO_STATIC_RESET(IInfiniteStackBooster::Instance, World);
  static bool Enabled() {
    IInfiniteStackBooster* b = Instance.Get();
    return b && b->infiniteStackEnabled();
  }
};

}  // namespace bistro
