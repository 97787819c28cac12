// DesktopDistributionSdk: the distribution SDK of a desktop run.
//
// Adverts. Whether a video or an interstitial is ready is drawn once per
// placement from `adFillRate` with the SDK's own generator (seeded, so a run
// is repeatable) and kept until that placement is opened; the banner and the
// pieces are always there. One full-screen advert at a time:
//   - in the window, an interstitial or a rewarded video is a full-screen
//     overlay ("广告 · <placement>", its kind, a countdown of
//     `interstitialSeconds` or `rewardedVideoSeconds` in the time given to
//     Update, so it runs while the game is paused) with a "关闭" button. It
//     ends by itself when its countdown is over: a video with Success. The
//     close button ends it earlier: a video closed before the end with Failed,
//     an interstitial with Success;
//   - headless (made with `headless`, or told SetHeadless(true) when the window
//     could not open), nothing is drawn: the advert ends at the next Update, a
//     video with Success when `rewardedWatchToEnd` is set, Failed otherwise;
//   - not ready, or while another full-screen advert is open, nothing opens:
//     the callback runs with NotReady at the next Update, never inside OpenAd.
// A full-screen advert that opens calls onFullScreenAd(true), then onStart;
// when it ends, onFullScreenAd(false), then its callback: exactly one result
// per OpenAd of a video. CloseAd of a full-screen advert does nothing (the
// player closes it). The banner is a strip along the bottom; "mini_video" and
// "load_msg" are placeholder panels over the game's rectangles (the mini video
// from the next Update, as if it had to load); CloseAd removes them, and the
// banner's callbacks run (Success) when it closes.
//
// Core: the channel, "PackageMode" (see package_mode.h; an unknown mode
// answers "" and warns once) and "Feedback" come from the settings; a fetch of
// the game configuration succeeds at the next Update and then GetGameConfig
// answers `remoteValues`. The privacy policy and the user agreement are pages
// of local text (assets/legal/privacy.txt, user_agreement.txt) with a close
// button. The desktop has no exit dialog of its own (IsSupportExit is false);
// the more-games page is offered only with the `moreGames` setting.
//
// Events: every statistic, advert and page goes to the events log as one
// JSON line {"t":..,"sdk":"distribution","event":..,...}: "adOpen" (with
// "shown" and, when not shown, "reason"), "adClose", "adResult" (with
// "result"), "CustomEvent", "LevelStart", "LevelFinish", "LevelFail",
// "FetchGameConfig", "OpenPrivacyPolicy", "OpenUserAgreement",
// "OpenExitDialog", "OpenMoreGames". `t` is the SDK's own clock in seconds.
//
// A result still pending when the SDK is destroyed is dropped: the game that
// asked for it is gone by then.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "platform/ad_kind.h"
#include "platform/ad_overlay.h"
#include "platform/distribution_sdk.h"
#include "platform/events_log.h"
#include "platform/settings.h"

namespace bistro {

class DesktopDistributionSdk final : public DistributionSdk {
 public:
  // `events` (may be null: no events) is shared with the publisher SDK and outlives this one.
  DesktopDistributionSdk(const SettingsData& settings, EventsLog* events, bool headless, std::uint64_t seed);

  // The world whose window shows the overlays (nullptr: none). Headless, nothing is built.
  void AttachWorld(World* world);
  void SetHeadless(bool headless);
  bool headless() const { return headless_; }
  AdOverlay& overlay() { return overlay_; }

  bool IsAdReady(const std::string& adName) override;
  void OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()> onStart) override;
  void CloseAd(const std::string& adName) override;
  void OpenSelfRenderAd(const AdRect& rect, const std::string& adName) override;
  void OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) override;

  std::string GetChannel() const override { return settings_.channel; }
  std::string GetPackageConfig(const std::string& key) const override;
  void FetchGameConfig(bool flag, std::function<void(bool ok)> callback) override;
  std::string GetGameConfig(const std::string& key) const override;
  void OpenPrivacyPolicy() override;
  void OpenUserAgreement() override;

  bool IsSupportExit() const override { return false; }
  void OpenExitDialog() override;
  bool IsMoreGamesEnabled() const override { return settings_.moreGames; }
  void OpenMoreGames() override;

  void CustomEvent(const std::string& id) override;
  void CustomEvent(const std::string& id, const std::string& label) override;
  void CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) override;
  void LevelStart(const std::string& levelId) override;
  void LevelFinish(const std::string& levelId, const std::string& score) override;
  void LevelFail(const std::string& levelId, const std::string& score) override;

  void Update(double unscaledSeconds) override;

  double clock() const { return clock_; }
  // The full-screen advert open now ("" when none).
  std::string fullScreenAd() const { return showing_ ? showing_->name : ""; }

 private:
  struct FullScreen {
    std::string name;
    AdKind kind = AdKind::Interstitial;
    double length = 0;
    double elapsed = 0;
    ResultCallback onResult;
  };

  bool Loaded(const std::string& adName);
  double NextDraw();
  void EndFullScreen(AdResult result);
  void CloseButton();
  void ShowCountdown();
  void ShowPiece(const std::string& adName, const AdRect& rect);
  void ShowPage(const std::string& event, const std::string& title, const std::string& file);
  void Later(std::function<void()> f) { due_.push_back(std::move(f)); }
  void Write(const std::string& event, Json fields);
  void Write(const std::string& event);

  SettingsData settings_;
  EventsLog* events_;
  bool headless_;
  std::uint64_t rng_;
  std::string packageMode_;  // the SDK's spelling
  AdOverlay overlay_;
  double clock_ = 0;
  std::map<std::string, bool> loaded_;  // drawn readiness by placement
  std::optional<FullScreen> showing_;
  std::vector<std::function<void()>> due_;  // runs at the next Update
  std::vector<ResultCallback> bannerCallbacks_;
  std::set<std::string> open_;                // banner and pieces shown now
  std::map<std::string, AdRect> loading_;     // mini videos shown at the next Update
  bool fetched_ = false;
};

}  // namespace bistro
