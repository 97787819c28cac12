// FakePublisherSdk: the publisher SDK of tests. Its answers are public fields a
// test sets; what the game told it is recorded. FinishInit() reports the end of
// initialisation to the subscribers at once.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/init_subscribers.h"
#include "platform/publisher_sdk.h"

namespace bistro {

class FakePublisherSdk final : public PublisherSdk {
 public:
  // ---- answers
  bool initialized = false;
  bool remoteConfigInUse = false;
  std::string cohort;
  std::map<std::string, Json, std::less<>> remoteItems;
  bool conditionsMet = false;
  bool interstitialAvailable = false;
  bool premium = false;
  bool rewardedAvailable = false;
  // The result a rewarded video ends with at once; none: it waits for FinishRewardedVideo.
  std::optional<bool> rewardedResult = false;
  std::string price = "10";

  // ---- record
  std::optional<std::array<int, 4>> conditions;  // set by SetInterstitialDisplayConditions
  std::vector<std::string> interstitials;        // types asked for
  std::vector<bool> interstitialIgnores;         // their ignoreConditions
  std::vector<std::string> rewardedVideos;       // types asked for
  mutable std::vector<std::string> availabilityQueries;  // placement ids asked about
  int bannerShows = 0;
  int privacyShows = 0;
  int premiumEnables = 0;
  std::vector<Json> events;  // GameStarted, GameFinished, custom events: {"event": ..., ...}

  // Marks the SDK initialised and runs the waiting subscribers now.
  void FinishInit();
  int SubscriberCount() const { return subscribers_.size(); }
  // Ends the oldest waiting rewarded video with `earned`; false when none waits.
  bool FinishRewardedVideo(bool earned);
  int WaitingRewardedVideos() const { return static_cast<int>(pendingRewarded_.size()); }
  // Tells the rewarded-video news subscribers.
  void NotifyRewardedVideoLoaded(bool ready);
  int RewardedLoadedSubscribers() const { return static_cast<int>(loadedSubscribers_.size()); }

  int SubscribeInitFinished(InitFinishedCallback callback) override;
  void UnsubscribeInitFinished(int token) override { subscribers_.Remove(token); }
  bool IsInitialized() const override { return initialized; }
  bool IsRemoteConfigInUse() const override { return remoteConfigInUse; }
  std::string GetCohort() const override { return cohort; }
  std::optional<Json> GetRemoteItemJson(std::string_view recordType) const override;
  void SetInterstitialDisplayConditions(int secondsBeforeFirst, int secondsBetween, int maxGamesBetween,
                                        int secondsAfterRewarded) override {
    conditions = std::array<int, 4>{secondsBeforeFirst, secondsBetween, maxGamesBetween, secondsAfterRewarded};
  }
  bool AreInterstitialDisplayConditionsMet() const override { return conditionsMet; }
  bool IsInterstitialAvailable() const override { return interstitialAvailable; }
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::string& interstitialType) override;
  bool IsPremium() const override { return premium; }
  void EnablePremium() override {
    premium = true;
    ++premiumEnables;
  }
  void ShowBanner() override { ++bannerShows; }
  bool IsRewardedVideoAvailable(const std::string& placementId) const override;
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
  int SubscribeRewardedVideoLoaded(std::function<void(bool)> callback) override;
  void UnsubscribeRewardedVideoLoaded(int token) override { loadedSubscribers_.erase(token); }
  std::string GetLocalizedPrice(const std::string&) const override { return price; }
  void ShowPrivacySettings() override { ++privacyShows; }
  void GameStarted(const std::string& level) override;
  void GameFinished(bool completed, int score, const std::string& level) override;
  void TrackCustomEvent(const std::string& eventName, const Json& properties = Json::object()) override;
  void Update(double) override;

 private:
  InitSubscribers subscribers_;
  std::vector<std::function<void(bool)>> pendingRewarded_;
  std::map<int, std::function<void(bool)>> loadedSubscribers_;
  int nextLoadedToken_ = 1;
};

}  // namespace bistro
