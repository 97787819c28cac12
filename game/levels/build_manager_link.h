// The town's build manager as the play button calls it until the town is
// built. Instance is the live manager; with none nothing is built first.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IBuildManager {
 public:
  virtual ~IBuildManager() = default;
  virtual void PlayLevel() = 0;

  static inline Ref<IBuildManager> Instance;
  BISTRO_STATIC_RESET(IBuildManager::Instance, World);
};

}  // namespace bistro
