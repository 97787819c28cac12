// What kind of advert an ad name is, as the distribution SDK tells them apart:
// the pieces "banner", "mini_video" and "load_msg" (the native ad) and the
// interstitial placements ("level_win", "exit_game", ...) by name; every other
// placement is a rewarded video ("gift_mfzs", and the publisher's own rewarded
// types such as "DailyRVButton", which reach the channel as videos).
#pragma once

#include <string>
#include <string_view>

#include "platform/distribution_sdk.h"

namespace bistro {

enum class AdKind { RewardedVideo, Interstitial, Banner, MiniVideo, NativeAd };

AdKind KindOfAd(std::string_view adName);
// Interstitials and rewarded videos: they cover the game while they run.
bool IsFullScreen(AdKind kind);
// "rewardedVideo", "interstitial", "banner", "miniVideo", "nativeAd".
const char* AdKindName(AdKind kind);
// "NotReady", "Success", "Failed".
const char* AdResultName(AdResult result);

}  // namespace bistro
