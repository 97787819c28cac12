#include "platform/ad_kind.h"

namespace bistro {

AdKind KindOfAd(std::string_view adName) {
  if (adName == "banner") return AdKind::Banner;
  if (adName == "mini_video") return AdKind::MiniVideo;
  if (adName == "load_msg") return AdKind::NativeAd;
  constexpr std::string_view kVideoEnding = "_mfzs";
  if (adName.size() > kVideoEnding.size() && adName.ends_with(kVideoEnding)) return AdKind::RewardedVideo;
  return AdKind::Interstitial;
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
