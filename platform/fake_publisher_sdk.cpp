/*
 * Answers from fields a test sets and records calls in lists and counters. Subscribers run from
 * FinishInit, or from Update once initialized is true.
 */
#include "platform/fake_publisher_sdk.h"

namespace bistro {

void FakePublisherSdk::FinishInit() {
  // Set before notifying, so a callback that asks IsInitialized gets true.
  initialized = true;
  subscribers_.Notify();
}

int FakePublisherSdk::SubscribeInitFinished(InitFinishedCallback callback) {
  return subscribers_.Add(std::move(callback));
}

std::optional<Json> FakePublisherSdk::GetRemoteItemJson(std::string_view recordType) const {
  // The map's std::less<> comparator lets the string_view be looked up without building a string.
  auto it = remoteItems.find(recordType);
  if (it == remoteItems.end()) return std::nullopt;
  return it->second;
}

// Records the type and completes at once, whatever the premium, availability and conditions fields
// say.
void FakePublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool, const std::string& interstitialType) {
  interstitials.push_back(interstitialType);
  if (onComplete) onComplete();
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
  // Serves callbacks added after FinishInit, and those waiting when a test sets initialized
  // directly.
  if (initialized) subscribers_.Notify();
}

}  // namespace bistro
