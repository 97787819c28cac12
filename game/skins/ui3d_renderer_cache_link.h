// The 3D icon render cache as the level manager clears it until the cache is
// built. Instance is the live cache; with none there is nothing to clear.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IUI3DRendererCache {
 public:
  virtual ~IUI3DRendererCache() = default;
  virtual void Clear() = 0;

  static inline Ref<IUI3DRendererCache> Instance;
  BISTRO_STATIC_RESET(IUI3DRendererCache::Instance, World);
  static void ClearIfAny() {
    if (IUI3DRendererCache* c = Instance.Get()) c->Clear();
  }
};

}  // namespace bistro
