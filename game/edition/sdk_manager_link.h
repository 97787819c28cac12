// The distribution bridge's policy pages as other systems open them until the
// bridge is built. Instance is the live bridge, none until one sets it; with
// none the calls do nothing.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ISDKManager {
 public:
  virtual ~ISDKManager() = default;
  virtual void OpenPrivacy() = 0;
  virtual void OpenUserAgree() = 0;

  static inline Ref<ISDKManager> Instance;
  BISTRO_STATIC_RESET(ISDKManager::Instance, World);
};

}  // namespace bistro
