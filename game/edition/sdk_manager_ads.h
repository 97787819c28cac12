// SDKManagerAds: the bridge's rewarded-ad door as the coin pour and the ad
// facade see it. It rides on the SDKManager's object and answers through
// SDKManager's static operations.
#pragma once

#include "engine/core/component.h"
#include "game/economy/sdk_manager_ads_link.h"

namespace bistro {

class SDKManagerAds final : public Component, public ISDKManagerAds {
  BISTRO_COMPONENT(SDKManagerAds)
 public:
  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void OnDestroy() override;

  bool IsAdReady(const std::string& placement, bool showTips) override;
  bool TestMode() const override;
  void ShowVideo(const std::string& placement, std::function<void()> callbackSucc,
                 std::function<void()> callbackFail) override;
};

}  // namespace bistro
