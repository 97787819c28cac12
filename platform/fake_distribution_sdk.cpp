/*
 * Answers from fields the test sets and records each call that opens or closes an advert. Results
 * are held in three places until something releases them: open videos wait for FinishVideo, banner
 * callbacks for CloseAd, and everything else for the next Update. Full-screen adverts pass through
 * SetFullScreen on opening and closing, which keeps the count and the game's notification in step.
 */
#include "platform/fake_distribution_sdk.h"

#include <utility>

namespace bistro {

bool FakeDistributionSdk::IsAdReady(const std::string& adName) {
  // An explicit entry wins even when it is false; readyByDefault covers only names without one.
  auto it = ready.find(adName);
  return it != ready.end() ? it->second : readyByDefault;
}

void FakeDistributionSdk::SetFullScreen(bool open) {
  // A count, not a flag, because several videos can be open together: two opens give 2, and
  // finishing one leaves 1.
  fullScreenOpen += open ? 1 : -1;
  if (onFullScreenAd) onFullScreenAd(open);
}

void FakeDistributionSdk::OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()> onStart) {
  const AdKind kind = KindOfAd(adName);
  opened.push_back({adName, kind, std::nullopt});
  sequence.push_back("open:" + adName);
  if (!IsFullScreen(kind)) {
    showing.insert(adName);
    // Opening the banner twice keeps one name in showing but two callbacks, and both run at the
    // close. For the other pieces onResult is dropped.
    if (kind == AdKind::Banner) bannerCallbacks_.push_back(std::move(onResult));
    if (onStart) onStart();
    return;
  }
  if (!IsAdReady(adName)) {
    // playAgain is read when the result is delivered, so a test may still change it after OpenAd.
    nextUpdate_.push_back([cb = std::move(onResult), this] {
      if (cb) cb(AdResult::NotReady, AdResultParams{playAgain});
    });
    return;
  }
  SetFullScreen(true);
  if (onStart) onStart();
  if (kind == AdKind::RewardedVideo) {
    videos_.push_back({std::move(onResult)});
    return;
  }
  nextUpdate_.push_back([cb = std::move(onResult), this] {
    SetFullScreen(false);
    if (cb) cb(AdResult::Success, AdResultParams{playAgain});
  });
}

bool FakeDistributionSdk::FinishVideo(AdResult result) {
  if (videos_.empty()) return false;
  // The callback is moved out and its entry erased before it runs, so it may open or finish
  // another video without disturbing this one. The full-screen notice comes first, so the game
  // hears of the closing before the result.
  ResultCallback cb = std::move(videos_.front().onResult);
  videos_.erase(videos_.begin());
  SetFullScreen(false);
  if (cb) cb(result, AdResultParams{playAgain});
  return true;
}

bool FakeDistributionSdk::FinishVideoTwice(AdResult result, AdResult again) {
  if (videos_.empty()) return false;
  ResultCallback cb = std::move(videos_.front().onResult);
  videos_.erase(videos_.begin());
  SetFullScreen(false);
  if (cb) {
    cb(result, AdResultParams{playAgain});
    // The second answer arrives in the same call, after whatever the first one set off, and
    // without a second full-screen notice.
    cb(again, AdResultParams{playAgain});
  }
  return true;
}

int FakeDistributionSdk::Opens(const std::string& adName) const {
  int n = 0;
  for (const Opened& o : opened) n += o.name == adName;
  return n;
}

void FakeDistributionSdk::CloseAd(const std::string& adName) {
  closed.push_back(adName);
  sequence.push_back("close:" + adName);
  // The close is recorded even if nothing was showing, but callbacks run only for a banner that
  // was really open.
  if (!showing.erase(adName) || adName != "banner") return;
  std::vector<ResultCallback> callbacks;
  // Swapped out first, so a callback that reopens the banner queues its new callback for the next
  // close.
  callbacks.swap(bannerCallbacks_);
  for (auto& cb : callbacks)
    if (cb) cb(AdResult::Success, AdResultParams{playAgain});
}

void FakeDistributionSdk::OpenSelfRenderAd(const AdRect& rect, const std::string& adName) {
  opened.push_back({adName, KindOfAd(adName), rect});
  sequence.push_back("place:" + adName);
  showing.insert(adName);
}

void FakeDistributionSdk::OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) {
  OpenSelfRenderAd(rect, adName);
}

std::string FakeDistributionSdk::GetPackageConfig(const std::string& key) const {
  auto it = packageConfig.find(key);
  return it != packageConfig.end() ? it->second : "";
}

void FakeDistributionSdk::FetchGameConfig(bool, std::function<void(bool ok)> callback) {
  ++fetches;
  nextUpdate_.push_back([cb = std::move(callback), this] {
    // One successful fetch is enough: if a later one fails, its callback gets false but the values
    // stay readable. The flag is set before the callback so that GetGameConfig already answers
    // inside it.
    fetched_ = fetched_ || fetchOk;
    if (cb) cb(fetchOk);
  });
}

std::string FakeDistributionSdk::GetGameConfig(const std::string& key) const {
  if (!fetched_) return "";
  auto it = gameConfig.find(key);
  return it != gameConfig.end() ? it->second : "";
}

void FakeDistributionSdk::CustomEvent(const std::string& id) { events.push_back({{"event", "CustomEvent"}, {"id", id}}); }

void FakeDistributionSdk::CustomEvent(const std::string& id, const std::string& label) {
  events.push_back({{"event", "CustomEvent"}, {"id", id}, {"label", label}});
}

void FakeDistributionSdk::CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) {
  events.push_back({{"event", "CustomEvent"}, {"id", id}, {"attributes", attributes}});
}

void FakeDistributionSdk::LevelStart(const std::string& levelId) {
  events.push_back({{"event", "LevelStart"}, {"level", levelId}});
}

void FakeDistributionSdk::LevelFinish(const std::string& levelId, const std::string& score) {
  events.push_back({{"event", "LevelFinish"}, {"level", levelId}, {"score", score}});
}

void FakeDistributionSdk::LevelFail(const std::string& levelId, const std::string& score) {
  events.push_back({{"event", "LevelFail"}, {"level", levelId}, {"score", score}});
}

void FakeDistributionSdk::Update(double) {
  // What these callbacks ask for runs at the following Update.
  std::vector<std::function<void()>> due;
  // Swapping also keeps the loop valid, since a callback that calls OpenAd or FetchGameConfig may
  // append to nextUpdate_ while due is being walked.
  due.swap(nextUpdate_);
  for (auto& f : due) f();
}

}  // namespace bistro
