#include "game/monetization/publisher_video_route.h"

#include <functional>
#include <string>

#include "game/economy/sdk_manager_ads_link.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void InstallPublisherVideoRoute() {
  RewardedVideoRoute route;
  route.isReady = [](const std::string& placement) { return ISDKManagerAds::Ready(placement); };
  route.show = [](const std::string& placement, std::function<void(bool)> done) {
    ISDKManagerAds* bridge = ISDKManagerAds::Instance.Get();
    if (!bridge) {
      done(false);
      return;
    }
    bridge->ShowVideo(placement, [done] { done(true); }, [done] { done(false); });
  };
  Publisher::SetRewardedVideoRoute(std::move(route));
}

}  // namespace bistro
