/*
 * Answers the game from fields a test has set and records what it was asked, so a test decides
 * every outcome. Interstitials complete inside the call; a rewarded video does so only when a
 * result is set, and otherwise queues until the test ends it. Init callbacks run from FinishInit
 * or, for late subscribers, from the next Update.
 */
#include "platform/fake_publisher_sdk.h"

namespace bistro {

void FakePublisherSdk::FinishInit() {
  // Set before Notify, so a callback that asks IsInitialized() already gets true.
  initialized = true;
  subscribers_.Notify();
}

int FakePublisherSdk::SubscribeInitFinished(InitFinishedCallback callback) {
  return subscribers_.Add(std::move(callback));
}

std::optional<Json> FakePublisherSdk::GetRemoteItemJson(std::string_view recordType) const {
  auto it = remoteItems.find(recordType);
  if (it == remoteItems.end()) return std::nullopt;
  return it->second;
}

void FakePublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                        const std::string& interstitialType) {
  interstitials.push_back(interstitialType);
  interstitialIgnores.push_back(ignoreConditions);
  if (onComplete) onComplete();
}

bool FakePublisherSdk::IsRewardedVideoAvailable(const std::string& placementId) const {
  availabilityQueries.push_back(placementId);
  return rewardedAvailable;
}

void FakePublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  rewardedVideos.push_back(rewardedType);
  // An empty callback becomes a no-op, so the immediate call and the queued one both work without
  // a check.
  if (!onComplete) onComplete = [](bool) {};
  if (rewardedResult)
    onComplete(*rewardedResult);
  else
    pendingRewarded_.push_back(std::move(onComplete));
}

bool FakePublisherSdk::FinishRewardedVideo(bool earned) {
  if (pendingRewarded_.empty()) return false;
  // Leaves the queue before it runs, so a callback that shows another video can append to the
  // queue freely.
  std::function<void(bool)> done = std::move(pendingRewarded_.front());
  pendingRewarded_.erase(pendingRewarded_.begin());
  done(earned);
  return true;
}

int FakePublisherSdk::SubscribeRewardedVideoLoaded(std::function<void(bool)> callback) {
  const int token = nextLoadedToken_++;
  if (callback) loadedSubscribers_[token] = std::move(callback);
  return token;
}

void FakePublisherSdk::NotifyRewardedVideoLoaded(bool ready) {
  // Walks a copy because callbacks may subscribe or unsubscribe; the lookup skips one removed
  // meanwhile, and one added meanwhile waits for the next news.
  auto subscribers = loadedSubscribers_;
  for (auto& [token, callback] : subscribers)
    if (loadedSubscribers_.count(token)) callback(ready);
}

void FakePublisherSdk::GameStarted(const std::string& level) {
  events.push_back({{"event", "GameStarted"}, {"level", level}});
}

void FakePublisherSdk::GameFinished(bool completed, int score, const std::string& level) {
  events.push_back({{"event", "GameFinished"}, {"completed", completed}, {"score", score}, {"level", level}});
}

void FakePublisherSdk::TrackCustomEvent(const std::string& eventName, const Json& properties) {
  events.push_back({{"event", "CustomEvent"}, {"name", eventName}, {"properties", properties}});
}

void FakePublisherSdk::Update(double) {
  if (initialized) subscribers_.Notify();
}

}  // namespace bistro
