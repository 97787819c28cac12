// DesktopPublisherSdk: the publisher SDK of a desktop run.
//
// It initialises `sdkInitDelay` seconds (of the time given to Update) after it
// is made, answers its remote-configuration flag, cohort and remote records
// from the settings file, shows no ads (its interstitials complete at once,
// after its premium, initialisation, pacing and availability checks), plays
// its rewarded videos through the game's route (publisher_sdk.h), prices
// every product at "10" and writes every event to `events.jsonl`, one JSON object per line:
//   {"t":1.25,"sdk":"publisher","event":"GameStarted","level":"0"}
// `t` is the SDK's own clock in seconds. An empty events path writes nothing;
// a file that cannot be written gives one warning and the run goes on. Given
// an EventsLog instead of a path, it writes there: the one log the desktop
// run shares with the distribution SDK, so their lines never mix.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/events_log.h"
#include "platform/init_subscribers.h"
#include "platform/publisher_sdk.h"
#include "platform/settings.h"

namespace bistro {

class DesktopPublisherSdk final : public PublisherSdk {
 public:
  DesktopPublisherSdk(const SettingsData& settings, const std::string& eventsPath);
  // `events` (may be null: no events) outlives this SDK.
  DesktopPublisherSdk(const SettingsData& settings, EventsLog* events);

  int SubscribeInitFinished(InitFinishedCallback callback) override;
  void UnsubscribeInitFinished(int token) override;
  bool IsInitialized() const override { return initialized_; }

  bool IsRemoteConfigInUse() const override { return settings_.remoteConfigInUse; }
  std::string GetCohort() const override { return settings_.cohort; }
  std::optional<Json> GetRemoteItemJson(std::string_view recordType) const override;

  void SetInterstitialDisplayConditions(int secondsBeforeFirst, int secondsBetween, int maxGamesBetween,
                                        int secondsAfterRewarded) override;
  bool AreInterstitialDisplayConditionsMet() const override;
  bool IsInterstitialAvailable() const override;
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::string& interstitialType) override;
  bool IsPremium() const override { return premium_; }
  void EnablePremium() override;
  void ShowBanner() override;

  bool IsRewardedVideoAvailable(const std::string& placementId) const override;
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
  int SubscribeRewardedVideoLoaded(std::function<void(bool)> callback) override;
  void UnsubscribeRewardedVideoLoaded(int token) override { loadedSubscribers_.erase(token); }

  std::string GetLocalizedPrice(const std::string&) const override { return "10"; }

  void ShowPrivacySettings() override;

  void GameStarted(const std::string& level) override;
  void GameFinished(bool completed, int score, const std::string& level) override;
  void TrackCustomEvent(const std::string& eventName, const Json& properties = Json::object()) override;

  void Update(double unscaledSeconds) override;

  double clock() const { return clock_; }
  // The conditions last set: first, between, games, after rewarded.
  const std::array<int, 4>& conditions() const { return conditions_; }

 private:
  void Write(const std::string& event, Json fields = Json::object());

  SettingsData settings_;
  std::unique_ptr<EventsLog> ownEvents_;  // made from a path
  EventsLog* events_ = nullptr;
  double clock_ = 0;
  bool initialized_ = false;
  bool premium_ = false;
  InitSubscribers subscribers_;
  std::array<int, 4> conditions_{120, 90, 5, -1};
  std::optional<double> lastInterstitial_;  // clock time of the last one shown
  std::optional<double> lastRewarded_;      // clock time the last rewarded video ended
  int gamesSinceInterstitial_ = 0;
  // Rewarded-video news: the placements asked about so far, and whether any was ready at the last update.
  mutable std::set<std::string> askedPlacements_;
  bool anyRewardedReady_ = false;
  std::map<int, std::function<void(bool)>> loadedSubscribers_;
  int nextLoadedToken_ = 1;
};

}  // namespace bistro
