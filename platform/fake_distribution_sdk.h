// FakeDistributionSdk: the distribution SDK of tests. Its answers are public
// fields a test sets; what the game told it is recorded.
//
// Adverts:
//   - a rewarded video that is ready opens at once (onFullScreenAd(true), then
//     onStart) and stays open until the test calls FinishVideo(result): then
//     onFullScreenAd(false) and the result callback, once;
//   - an interstitial that is ready opens at once and closes at the next
//     Update (onFullScreenAd(false), then its callback with Success);
//   - a video or an interstitial that is not ready opens nothing: its callback
//     runs with NotReady at the next Update, never inside OpenAd;
//   - the banner and the pieces are recorded as open until CloseAd; the
//     banner's callbacks run (Success) when it closes.
// So every OpenAd of a video gets exactly one result. FetchGameConfig answers
// `fetchOk` at the next Update.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/field_json.h"
#include "platform/ad_kind.h"
#include "platform/distribution_sdk.h"

namespace bistro {

class FakeDistributionSdk final : public DistributionSdk {
 public:
  // ---- answers
  bool readyByDefault = true;
  std::map<std::string, bool> ready;  // by ad name, before readyByDefault
  std::string channel = "common";
  std::map<std::string, std::string> packageConfig;  // "PackageMode", "Feedback"
  std::map<std::string, std::string> gameConfig;     // answered once a fetch has finished
  bool fetchOk = true;
  bool supportExit = false;
  bool moreGames = false;
  bool playAgain = false;  // the play-again flag of every result

  // ---- record
  struct Opened {
    std::string name;
    AdKind kind;
    std::optional<AdRect> rect;  // the pieces laid over a rectangle
  };
  std::vector<Opened> opened;        // every OpenAd and OpenSelfRenderAd*, in order
  std::vector<std::string> closed;   // CloseAd names, in order
  // Opens and closes together, in order: "open:x" (OpenAd), "place:x"
  // (OpenSelfRenderAd*), "close:x" (CloseAd).
  std::vector<std::string> sequence;
  std::set<std::string> showing;     // banner and pieces open now
  std::vector<Json> events;          // statistics: {"event": ..., ...}
  int fetches = 0;
  int privacyOpens = 0;
  int agreementOpens = 0;
  int exitDialogOpens = 0;
  int moreGamesOpens = 0;
  int fullScreenOpen = 0;  // full-screen ads on screen now

  // Ends the oldest open video with `result`; false when none is open.
  bool FinishVideo(AdResult result);
  // As FinishVideo, then the same callback gets `again` too: an SDK that answers twice.
  bool FinishVideoTwice(AdResult result, AdResult again);
  int OpenVideos() const { return static_cast<int>(videos_.size()); }
  // How many times `adName` was opened.
  int Opens(const std::string& adName) const;

  bool IsAdReady(const std::string& adName) override;
  void OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()> onStart) override;
  void CloseAd(const std::string& adName) override;
  void OpenSelfRenderAd(const AdRect& rect, const std::string& adName) override;
  void OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) override;

  std::string GetChannel() const override { return channel; }
  std::string GetPackageConfig(const std::string& key) const override;
  void FetchGameConfig(bool flag, std::function<void(bool ok)> callback) override;
  std::string GetGameConfig(const std::string& key) const override;
  void OpenPrivacyPolicy() override { ++privacyOpens; }
  void OpenUserAgreement() override { ++agreementOpens; }

  bool IsSupportExit() const override { return supportExit; }
  void OpenExitDialog() override { ++exitDialogOpens; }
  bool IsMoreGamesEnabled() const override { return moreGames; }
  void OpenMoreGames() override { ++moreGamesOpens; }

  void CustomEvent(const std::string& id) override;
  void CustomEvent(const std::string& id, const std::string& label) override;
  void CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) override;
  void LevelStart(const std::string& levelId) override;
  void LevelFinish(const std::string& levelId, const std::string& score) override;
  void LevelFail(const std::string& levelId, const std::string& score) override;

  void Update(double unscaledSeconds) override;

 private:
  struct Video {
    ResultCallback onResult;
  };
  void SetFullScreen(bool open);

  std::vector<Video> videos_;                       // open, oldest first
  std::vector<ResultCallback> bannerCallbacks_;
  std::vector<std::function<void()>> nextUpdate_;   // runs at the next Update
  bool fetched_ = false;
};

}  // namespace bistro
