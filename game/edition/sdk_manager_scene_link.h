// What start-up and the scene hooks ask of the distribution bridge until the
// bridge is built: the channel, the home statistics and the interstitial
// pacing. Instance is the live bridge. With none, the channel is the one the
// settings file names (the channel the distribution SDK would answer) and the
// other calls do nothing.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "platform/settings.h"

namespace bistro {

class ISDKManagerScenes {
 public:
  virtual ~ISDKManagerScenes() = default;
  virtual std::string GetChannel() const = 0;
  virtual void HomeEvents() = 0;
  virtual void StartCountGamingInterstitialTimes() = 0;
  virtual void ShowInterstitialByServerTimes(const std::string& type) = 0;
  virtual void ShowInterstitial(const std::string& type, bool isOppo, float delayTime, bool showByNoVideo,
                                bool pause) = 0;

  static inline Ref<ISDKManagerScenes> Instance;
  BISTRO_STATIC_RESET(ISDKManagerScenes::Instance, World);

  static std::string Channel() {
    if (ISDKManagerScenes* s = Instance.Get()) return s->GetChannel();
    return Settings::Current().channel;
  }
};

}  // namespace bistro
