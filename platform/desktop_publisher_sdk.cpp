/*
 * One clock, advanced only by Update, ends the initialisation delay, paces interstitials and
 * stamps the event lines. Shown interstitials, started games and ended rewarded videos leave their
 * marks in shared fields, which AreInterstitialDisplayConditionsMet weighs against the limits last
 * set. Rewarded videos go out through Publisher's routes, and the placements asked about are
 * remembered so that Update can poll them and announce a change of readiness. Until Update has
 * run, the SDK stays uninitialised and shows no interstitial.
 */
#include "platform/desktop_publisher_sdk.h"

#include <algorithm>
#include <cmath>

namespace bistro {

// The owned log is initialised before events_ because it is declared first, so events_ can point
// at it. With a borrowed log, ownEvents_ stays null.
DesktopPublisherSdk::DesktopPublisherSdk(const SettingsData& settings, const std::string& eventsPath)
    : settings_(settings), ownEvents_(std::make_unique<EventsLog>(eventsPath)), events_(ownEvents_.get()) {}

DesktopPublisherSdk::DesktopPublisherSdk(const SettingsData& settings, EventsLog* events)
    : settings_(settings), events_(events) {}

int DesktopPublisherSdk::SubscribeInitFinished(InitFinishedCallback callback) {
  return subscribers_.Add(std::move(callback));
}

void DesktopPublisherSdk::UnsubscribeInitFinished(int token) { subscribers_.Remove(token); }

std::optional<Json> DesktopPublisherSdk::GetRemoteItemJson(std::string_view recordType) const {
  auto it = settings_.remoteRecords.find(std::string(recordType));
  if (it == settings_.remoteRecords.end()) return std::nullopt;
  return it->second;
}

void DesktopPublisherSdk::SetInterstitialDisplayConditions(int secondsBeforeFirst, int secondsBetween,
                                                           int maxGamesBetween, int secondsAfterRewarded) {
  conditions_ = {secondsBeforeFirst, secondsBetween, maxGamesBetween, secondsAfterRewarded};
  Write("SetInterstitialDisplayConditions", {{"secondsBeforeFirst", secondsBeforeFirst},
                                             {"secondsBetween", secondsBetween},
                                             {"maxGamesBetween", maxGamesBetween},
                                             {"secondsAfterRewarded", secondsAfterRewarded}});
}

// With the initial limits 120, 90, 5 and -1, the first interstitial may show at clock 120. If it
// shows at 130, the next is due at 220 or once five more games have started, whichever comes
// first.
bool DesktopPublisherSdk::AreInterstitialDisplayConditionsMet() const {
  if (!initialized_ || premium_) return false;
  if (clock_ < std::max(0, conditions_[0])) return false;
  // A negative limit turns this wait off. Otherwise it blocks even the first interstitial and
  // cannot be bypassed by the games count.
  if (conditions_[3] >= 0 && lastRewarded_ && clock_ - *lastRewarded_ < conditions_[3]) return false;
  if (!lastInterstitial_) return true;
  bool timeDone = clock_ - *lastInterstitial_ >= std::max(0, conditions_[1]);
  // A games limit of zero or less disables this route instead of making it always true, leaving
  // only the time route.
  bool gamesDone = conditions_[2] > 0 && gamesSinceInterstitial_ >= conditions_[2];
  return timeDone || gamesDone;
}

bool DesktopPublisherSdk::IsInterstitialAvailable() const { return initialized_ && !premium_; }

void DesktopPublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                           const std::string& interstitialType) {
  const char* skipped = nullptr;
  // The first matching check gives the logged reason. ignoreConditions bypasses only the pacing
  // test; premium and missing initialisation still block.
  if (premium_)
    skipped = "premium";
  else if (!initialized_)
    skipped = "not initialised";
  else if (!ignoreConditions && !AreInterstitialDisplayConditionsMet())
    skipped = "conditions not met";
  else if (!IsInterstitialAvailable())
    skipped = "not available";
  Json fields = {{"type", interstitialType}, {"shown", skipped == nullptr}};
  if (skipped) {
    fields["reason"] = skipped;
  } else {
    // Only a shown interstitial restarts the pacing; a skipped one leaves time and games count
    // alone. onComplete runs in both cases, before this call returns.
    lastInterstitial_ = clock_;
    gamesSinceInterstitial_ = 0;
  }
  Write("Interstitial", std::move(fields));
  // Nothing is displayed on the desktop: the interstitial is over at once.
  if (onComplete) onComplete();
}

void DesktopPublisherSdk::EnablePremium() {
  // Premium is never switched off here, so repeated calls leave a single event line.
  if (!premium_) Write("EnablePremium");
  premium_ = true;
}

void DesktopPublisherSdk::ShowBanner() { Write("ShowBanner"); }

bool DesktopPublisherSdk::IsRewardedVideoAvailable(const std::string& placementId) const {
  // Asking has a side effect despite const: the placement joins the set that Update polls, which
  // is why the set is mutable.
  askedPlacements_.insert(placementId);
  return Publisher::RouteReady(placementId);
}

void DesktopPublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  askedPlacements_.insert(rewardedType);
  Write("RewardedVideo", {{"type", rewardedType}});
  // The callback captures this, so the SDK must still exist when the route answers. The end time
  // is stored before onComplete, so an interstitial requested from inside it already sees the new
  // wait, and it is stored whether or not the reward was earned.
  Publisher::RouteShow(rewardedType, [this, onComplete = std::move(onComplete), rewardedType](bool earned) {
    lastRewarded_ = clock_;
    Write("RewardedVideoEnd", {{"type", rewardedType}, {"earned", earned}});
    if (onComplete) onComplete(earned);
  });
}

int DesktopPublisherSdk::SubscribeRewardedVideoLoaded(std::function<void(bool)> callback) {
  // An empty callback still uses up a token, which then matches no entry and is harmless to
  // unsubscribe.
  const int token = nextLoadedToken_++;
  if (callback) loadedSubscribers_[token] = std::move(callback);
  return token;
}

void DesktopPublisherSdk::ShowPrivacySettings() { Write("ShowPrivacySettings"); }

void DesktopPublisherSdk::GameStarted(const std::string& level) {
  // Counted at the start, so an abandoned game also brings the next interstitial closer.
  ++gamesSinceInterstitial_;
  Write("GameStarted", {{"level", level}});
}

void DesktopPublisherSdk::GameFinished(bool completed, int score, const std::string& level) {
  Write("GameFinished", {{"completed", completed}, {"score", score}, {"level", level}});
}

void DesktopPublisherSdk::TrackCustomEvent(const std::string& eventName, const Json& properties) {
  Json fields = {{"name", eventName}};
  if (!properties.is_null() && !properties.empty()) fields["properties"] = properties;
  Write("CustomEvent", std::move(fields));
}

void DesktopPublisherSdk::Update(double unscaledSeconds) {
  // NaN, infinite, zero and negative steps are ignored, so the clock never runs backwards or
  // becomes unusable. With an initialisation delay of zero, even such a step initialises the SDK.
  if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0) clock_ += unscaledSeconds;
  if (!initialized_ && clock_ >= settings_.sdkInitDelay) {
    initialized_ = true;
    Write("Initialized");
  }
  if (initialized_) subscribers_.Notify();
  bool anyReady = false;
  for (const std::string& placement : askedPlacements_) anyReady = anyReady || Publisher::RouteReady(placement);
  // Only a change of the combined answer is news: if one placement becomes ready in the same
  // update as the other stops being so, nobody is called.
  if (anyReady != anyRewardedReady_) {
    anyRewardedReady_ = anyReady;
    // A copy: a subscriber may unsubscribe while it is told.
    auto subscribers = loadedSubscribers_;
    // The lookup in the live map skips a subscriber removed by an earlier callback in this round.
    // One added during the round waits for the next change.
    for (auto& [token, callback] : subscribers)
      if (loadedSubscribers_.count(token)) callback(anyReady);
  }
}

void DesktopPublisherSdk::Write(const std::string& event, Json fields) {
  Json line = {{"t", clock_}, {"sdk", "publisher"}, {"event", event}};
  // Fields are copied last, so a field named t, sdk or event would overwrite the standard value.
  for (auto& [key, value] : fields.items()) line[key] = value;
  if (events_) events_->Append(line);
}

}  // namespace bistro
