// FakePublisherSdk: the publisher SDK of tests. Its answers are public fields a
// test sets; what the game told it is recorded. FinishInit() reports the end of
// initialisation to the subscribers at once.
#pragma once

#include <array>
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

  // ---- record
  std::optional<std::array<int, 4>> conditions;  // set by SetInterstitialDisplayConditions
  std::vector<std::string> interstitials;        // types asked for
  int bannerShows = 0;
  int privacyShows = 0;
  int premiumEnables = 0;
  std::vector<Json> events;  // GameStarted, GameFinished, custom events: {"event": ..., ...}

  // Marks the SDK initialised and runs the waiting subscribers now.
  void FinishInit();
  int SubscriberCount() const { return subscribers_.size(); }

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
  void ShowPrivacySettings() override { ++privacyShows; }
  void GameStarted(const std::string& level) override;
  void GameFinished(bool completed, int score, const std::string& level) override;
  void TrackCustomEvent(const std::string& eventName, const Json& properties = Json::object()) override;
  void Update(double) override;

 private:
  InitSubscribers subscribers_;
};

}  // namespace bistro
