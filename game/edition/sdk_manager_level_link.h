// The distribution bridge's level statistics as the level manager reports
// them until the bridge is built. Instance is the live bridge; with none the
// reports go nowhere.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ISDKManagerLevelEvents {
 public:
  virtual ~ISDKManagerLevelEvents() = default;
  virtual void FinishLevelEvents(const std::string& level) = 0;
  virtual void CustomFinishLevel(int level, float times) = 0;  // times in seconds

  static inline Ref<ISDKManagerLevelEvents> Instance;
  BISTRO_STATIC_RESET(ISDKManagerLevelEvents::Instance, World);
};

}  // namespace bistro
