// PublisherSdk: the publisher's library (ads, analytics, consent, cohort,
// remote records, premium) as the game calls it.
//
// Publisher::Current() is the SDK in use: the one set with Use(), otherwise a
// desktop stand-in made on first use from the settings in use then, writing no
// events file.
// The caller of Use() keeps ownership and calls Use(nullptr) before destroying it.
// Publisher::Install(world) makes the world give the SDK its frame time, so its
// initialisation and its callbacks happen on the main thread, inside a frame.
//
// Rewarded videos are not the publisher's own in this edition: the game hands
// the SDK a route to the video service it uses (Publisher::SetRewardedVideoRoute,
// a readiness check and a show). With no route no video is ready, and a show
// completes at once, with false.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace bistro {

class World;

class PublisherSdk {
 public:
  using InitFinishedCallback = std::function<void()>;

  virtual ~PublisherSdk() = default;

  // ---- start-up
  // `callback` runs once, when the SDK has finished initialising (at a later
  // update if it already has). The token unsubscribes; an unknown token does nothing.
  virtual int SubscribeInitFinished(InitFinishedCallback callback) = 0;
  virtual void UnsubscribeInitFinished(int token) = 0;
  virtual bool IsInitialized() const = 0;

  // ---- cohort and remote configuration
  // The flag of the SDK's settings that says remote configuration is in use.
  virtual bool IsRemoteConfigInUse() const = 0;
  // The player's cohort name; possibly empty.
  virtual std::string GetCohort() const = 0;
  // The remote item of the record type named `recordType` ("ABTestRemoteConfig"),
  // or none when the SDK has none. GetRemoteItem<T>() below makes the record.
  virtual std::optional<Json> GetRemoteItemJson(std::string_view recordType) const = 0;

  // ---- interstitials and premium
  // Pacing: seconds before the first interstitial, seconds between two, most games
  // between two, seconds between a rewarded video and an interstitial (-1: none).
  virtual void SetInterstitialDisplayConditions(int secondsBeforeFirst, int secondsBetween, int maxGamesBetween,
                                                int secondsAfterRewarded) = 0;
  virtual bool AreInterstitialDisplayConditionsMet() const = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  // `onComplete` always runs, also when nothing is shown.
  virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                const std::string& interstitialType) = 0;
  virtual bool IsPremium() const = 0;
  // Stops interstitials for the rest of the run.
  virtual void EnablePremium() = 0;
  virtual void ShowBanner() = 0;

  // ---- rewarded videos
  virtual bool IsRewardedVideoAvailable(const std::string& placementId) const = 0;
  // `onComplete(true)`: the reward is earned. It runs exactly once per call,
  // also when the video cannot start.
  virtual void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) = 0;
  // News that a rewarded video has become ready (true) or is gone (false).
  // The token unsubscribes; an unknown token does nothing.
  virtual int SubscribeRewardedVideoLoaded(std::function<void(bool)> callback) = 0;
  virtual void UnsubscribeRewardedVideoLoaded(int token) = 0;

  // ---- purchases
  // The product's price as the store shows it to this player.
  virtual std::string GetLocalizedPrice(const std::string& productId) const = 0;

  // ---- consent
  virtual void ShowPrivacySettings() = 0;

  // ---- analytics
  virtual void GameStarted(const std::string& level) = 0;
  virtual void GameFinished(bool completed, int score, const std::string& level) = 0;
  virtual void TrackCustomEvent(const std::string& eventName, const Json& properties = Json::object()) = 0;

  // Advances the SDK's own clock by `unscaledSeconds` (the frame's real time).
  virtual void Update(double unscaledSeconds) = 0;
};

// The remote item of type `recordType` as a record: the record's defaults when the
// SDK has none, and the defaults with one log line when the item does not convert.
template <class T>
T GetRemoteItem(const PublisherSdk& sdk, std::string_view recordType) {
  std::optional<Json> item = sdk.GetRemoteItemJson(recordType);
  if (!item) return T{};
  try {
    return item->get<T>();
  } catch (const std::exception& e) {
    Log::Warn(std::string("publisher: remote item ") + std::string(recordType) + " is not usable (" + e.what() +
              "); using its defaults");
    return T{};
  }
}

// Where the publisher SDK's rewarded videos come from. `isReady` answers for a
// placement id; `show` plays one and calls `done` once with the result.
struct RewardedVideoRoute {
  std::function<bool(const std::string& placementId)> isReady;
  std::function<void(const std::string& placementId, std::function<void(bool)> done)> show;
};

class Publisher {
 public:
  static PublisherSdk& Current();
  static void Use(PublisherSdk* sdk);  // nullptr: back to the built-in stand-in
  static void Install(World& world);

  // The route every publisher SDK serves its rewarded videos through; set by
  // the game at start, gone at a world's teardown.
  static void SetRewardedVideoRoute(RewardedVideoRoute route) { route_ = std::move(route); }
  static const RewardedVideoRoute& GetRewardedVideoRoute() { return route_; }
  // The route's answer; false without a route.
  static bool RouteReady(const std::string& placementId);
  // Plays through the route; without one `done(false)` runs at once. `done`
  // runs at most once whatever the route does.
  static void RouteShow(const std::string& placementId, std::function<void(bool)> done);

 private:
  static inline RewardedVideoRoute route_;
  static inline const bool routeReset_ =
      StaticState::Register("Publisher::route", StaticState::Scope::World, [] { route_ = {}; });
};

}  // namespace bistro
