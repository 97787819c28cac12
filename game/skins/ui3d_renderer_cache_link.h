// The 3D icon render cache as the level manager clears it until the cache is
// built. Instance is the live cache; with none there is nothing to clear.
#pragma once

#include "engine/core/ref.h"

namespace bistro {

class IUI3DRendererCache {
 public:
  virtual ~IUI3DRendererCache() = default;
  virtual void Clear() = 0;

  static inline Ref<IUI3DRendererCache> Instance;
  static void ClearIfAny() {
    if (IUI3DRendererCache* c = Instance.Get()) c->Clear();
  }
};

}  // namespace bistro
