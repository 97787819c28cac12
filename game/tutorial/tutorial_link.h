// What other systems know of the tutorial until it is built: a tutorial
// component implements ITutorial, and Instance is the live one.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ITutorial {
 public:
  virtual ~ITutorial() = default;

  static inline Ref<ITutorial> Instance;
  BISTRO_STATIC_RESET(ITutorial::Instance, World);
};

}  // namespace bistro
