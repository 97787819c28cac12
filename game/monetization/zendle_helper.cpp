#include "game/monetization/zendle_helper.h"

#include <memory>

#include "engine/core/time.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

// One request opens; its completion closes it, the first time only. IsInAd
// stays up while any request is open, so an interstitial that ends while a
// video still plays does not lower it.
template <class... Args>
std::function<void(Args...)> OpenRequest(std::function<void(Args...)> onComplete) {
  ++ZendleHelper::openRequests_;
  ZendleHelper::IsInAd = true;
  auto done = std::make_shared<bool>(false);
  return [onComplete = std::move(onComplete), done](Args... args) {
    if (*done) return;
    *done = true;
    if (ZendleHelper::openRequests_ > 0) --ZendleHelper::openRequests_;
    ZendleHelper::IsInAd = ZendleHelper::openRequests_ > 0;
    if (onComplete) onComplete(args...);
  };
}

}  // namespace

void ZendleHelper::ShowUnPausedRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  const float timeScale = Time::timeScale;
  Publisher::Current().ShowRewardedVideo(OpenRequest<bool>(std::move(onComplete)), rewardedType);
  Time::timeScale = timeScale;
}

void ZendleHelper::ShowUnPausedInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                            const std::string& interstitialType) {
  const float timeScale = Time::timeScale;
  Publisher::Current().ShowInterstitial(OpenRequest<>(std::move(onComplete)), ignoreConditions, interstitialType);
  Time::timeScale = timeScale;
}

}  // namespace bistro
