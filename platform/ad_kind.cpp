#include "platform/ad_kind.h"

#include <array>

namespace bistro {
namespace {

// The channel's interstitial placements. A name the channel does not list as one
// is a rewarded video: a video has to be watched to pay, so an unknown name never
// pays for an advert nobody saw.
constexpr std::array<std::string_view, 9> kInterstitials = {"level_win",     "restart_game", "level_fail",
                                                            "game_fail",     "game_win",     "activity_fail",
                                                            "activity_win",  "level_up",     "exit_game"};

}  // namespace

AdKind KindOfAd(std::string_view adName) {
  if (adName == "banner") return AdKind::Banner;
  if (adName == "mini_video") return AdKind::MiniVideo;
  if (adName == "load_msg") return AdKind::NativeAd;
  for (std::string_view interstitial : kInterstitials)
    if (adName == interstitial) return AdKind::Interstitial;
  return AdKind::RewardedVideo;
}

bool IsFullScreen(AdKind kind) { return kind == AdKind::RewardedVideo || kind == AdKind::Interstitial; }

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::RewardedVideo: return "rewardedVideo";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Banner: return "banner";
    case AdKind::MiniVideo: return "miniVideo";
    case AdKind::NativeAd: return "nativeAd";
  }
  return "interstitial";
}

const char* AdResultName(AdResult result) {
  switch (result) {
    case AdResult::NotReady: return "NotReady";
    case AdResult::Success: return "Success";
    case AdResult::Failed: return "Failed";
  }
  return "Failed";
}

}  // namespace bistro
