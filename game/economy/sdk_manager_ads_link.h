// What the coin pour asks of the distribution bridge until the bridge is
// built: whether a rewarded placement is ready, and its test mode. Instance is
// the live bridge; with none no placement is ever ready and test mode is off.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class ISDKManagerAds {
 public:
  virtual ~ISDKManagerAds() = default;
  virtual bool IsAdReady(const std::string& placement, bool showTips) = 0;
  virtual bool TestMode() const = 0;
  // Exactly one of the callbacks runs for every request.
  virtual void ShowVideo(const std::string& placement, std::function<void()> callbackSucc,
                         std::function<void()> callbackFail) = 0;

  static inline Ref<ISDKManagerAds> Instance;
  BISTRO_STATIC_RESET(ISDKManagerAds::Instance, World);
  static bool Ready(const std::string& placement) {
    ISDKManagerAds* s = Instance.Get();
    return s && s->IsAdReady(placement, false);
  }
  static bool InTestMode() {
    ISDKManagerAds* s = Instance.Get();
    return s && s->TestMode();
  }
};

}  // namespace bistro
