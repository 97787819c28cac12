// The ad facade's interstitial request as gameplay makes it until the facade
// is built. Instance is the live facade; with none, no interstitial is asked
// for and the completion runs at once, as for an ad that was not shown.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IZendleHelper {
 public:
  virtual ~IZendleHelper() = default;
  virtual void ShowUnPausedInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                        const std::string& interstitialType) = 0;

  static inline Ref<IZendleHelper> Instance;
  BISTRO_STATIC_RESET(IZendleHelper::Instance, World);
  static void RequestUnPausedInterstitial(std::function<void()> onComplete, const std::string& interstitialType) {
    if (IZendleHelper* z = Instance.Get()) {
      z->ShowUnPausedInterstitial(std::move(onComplete), false, interstitialType);
    } else if (onComplete) {
      onComplete();
    }
  }
};

}  // namespace bistro
