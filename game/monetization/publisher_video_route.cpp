/*
 * Gives the publisher SDK two callbacks that forward to SDKManager, folding its two outcome
 * callbacks into the single bool that `done` expects: true for the first, false for the second.
 */
#include "game/monetization/publisher_video_route.h"

#include <functional>
#include <string>

#include "game/edition/sdk_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void InstallPublisherVideoRoute() {
  RewardedVideoRoute route;
  route.isReady = [](const std::string& placement) { return SDKManager::IsAdReady(placement, false); };
  route.show = [](const std::string& placement, std::function<void(bool)> done) {
    SDKManager::ShowVideo(placement, [done] { done(true); }, [done] { done(false); });
  };
  Publisher::SetRewardedVideoRoute(std::move(route));
}

}  // namespace bistro
