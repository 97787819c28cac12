// The worn skin's index as the main character reads it at creation until the
// skin manager is built. Instance is the live manager; with none the index is 0,
// the skin every player starts with.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ISkinManager {
 public:
  virtual ~ISkinManager() = default;
  virtual int GetSkinIndex() const = 0;  // its skinIndex

  static inline Ref<ISkinManager> Instance;
  BISTRO_STATIC_RESET(ISkinManager::Instance, World);
  static int SavedSkinIndex() {
    ISkinManager* m = Instance.Get();
    return m ? m->GetSkinIndex() : 0;
  }
};

}  // namespace bistro
