// ZendleHelper: the two advert calls gameplay makes, through the publisher SDK.
// IsInAd is raised from the moment an advert is asked for until the SDK
// reports its end; while it is up the carriers exchange nothing and the
// camera ignores panning. The time scale the game had when it asked is put
// back as soon as the request returns, whatever the SDK did to it meanwhile.
//
// Every request ends with exactly one completion: a rewarded video that the
// SDK cannot even start ends with onComplete(false), and a second report from
// the SDK is ignored, so IsInAd never stays raised.
#pragma once

#include <functional>
#include <string>

#include "engine/core/static_state.h"

namespace bistro {

class ZendleHelper {
 public:
  ZendleHelper() = delete;

  static inline bool IsInAd = false;
  BISTRO_STATIC_RESET(ZendleHelper::IsInAd, World);
  static inline int openRequests_ = 0;  // requests not yet completed
  BISTRO_STATIC_RESET(ZendleHelper::openRequests_, World);

  // onComplete(true): the reward is earned. May be empty.
  static void ShowUnPausedRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType);
  // onComplete runs when the advert is over or was not shown. May be empty.
  static void ShowUnPausedInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                       const std::string& interstitialType);
};

}  // namespace bistro
