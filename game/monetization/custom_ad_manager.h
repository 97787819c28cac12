// CustomAdManager: the game's own wait before the very first interstitial of
// a player's life. It counts unscaled play time until the first one has been
// shown (saved as "hasShownFirstAd"); before timeBeforeFirstAd seconds
// ShowInterstitial only logs and leaves onComplete uncalled. Its object
// survives scene loads; Instance is the last one created.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class CustomAdManager final : public Component {
  BISTRO_COMPONENT(CustomAdManager)
 public:
  static constexpr const char* kHasShownFirstAdKey = "hasShownFirstAd";
  static constexpr const char* kInterstitialType = "customAdManager";

  static inline Ref<CustomAdManager> Instance;
  BISTRO_STATIC_RESET(CustomAdManager::Instance, World);

  bool hasShownFirstAd = false;
  float firstAdTimer = 0;        // unscaled seconds of play while no first ad was shown
  float timeBeforeFirstAd = 120;
  float forcedAdTimer = 0;
  float forcedAdTime = 90;

  template <class V>
  void Fields(V& v) {
    v("hasShownFirstAd", hasShownFirstAd);
    v("firstAdTimer", firstAdTimer, kNonNegative);
    v("timeBeforeFirstAd", timeBeforeFirstAd, kNonNegative);
    v("forcedAdTimer", forcedAdTimer);
    v("forcedAdTime", forcedAdTime, kNonNegative);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowInterstitial(std::function<void()> onComplete);
  void DisableCustomFirstAdTimer();

 private:
  void MarkFirstAdShown();
};

}  // namespace bistro
