/*
 * Decides whether an advert opens, times it, reports its result and logs the steps, while
 * AdOverlay does the drawing. A full-screen advert lives in showing_ from OpenAd until
 * EndFullScreen, which is reached from Update when its time is up or from the close button.
 * Answers that must not come from inside the asking call wait in due_, and pieces still loading
 * wait in loading_; Update empties both. The owner therefore has to keep calling Update, or
 * countdowns stand still and fetches and NotReady results never arrive.
 */
#include "platform/desktop_distribution_sdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "platform/package_mode.h"
#include "platform/streaming_assets.h"

namespace bistro {
namespace {

// The position may be negative; only the size has to be above zero. An infinite size would pass
// that test alone, hence the finite checks.
bool UsableRect(const AdRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
         r.width > 0 && r.height > 0;
}

Json RectJson(const AdRect& r) { return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

// Takes any kind but MiniVideo for the native ad, so callers must have sorted out the banner and
// the full-screen kinds before.
std::string PieceId(AdKind kind) { return kind == AdKind::MiniVideo ? "MiniVideo" : "NativeAd"; }
std::string PieceLabel(AdKind kind) { return kind == AdKind::MiniVideo ? "广告 · 小视频" : "广告 · 原生广告"; }

// Where OpenAd puts a piece the game gave no rectangle for.
AdRect DefaultRect(AdKind kind) {
  // On the 1080 wide canvas the mini video ends at 1040, 40 from the right edge, and the native ad
  // leaves 90 on either side.
  return kind == AdKind::MiniVideo ? AdRect{780, 360, 260, 420} : AdRect{90, 1380, 900, 300};
}

}  // namespace

DesktopDistributionSdk::DesktopDistributionSdk(const SettingsData& settings, EventsLog* events, bool headless,
                                               std::uint64_t seed)
    : settings_(settings), events_(events), headless_(headless), rng_(seed) {
  // Keeps the spelling PackageModeValue gives back, not the one in the settings. With no match
  // packageMode_ stays empty.
  if (std::optional<std::string> mode = PackageModeValue(settings_.packageMode)) {
    packageMode_ = *mode;
  } else {
    Log::Warn("distribution: package mode \"" + settings_.packageMode +
              "\" is not one of none, common, sucai, cheat or a number; the SDK answers none");
  }
}

void DesktopDistributionSdk::AttachWorld(World* world) { overlay_.Attach(headless_ ? nullptr : world); }

// Going headless takes the overlay down at once, but an open advert keeps its length and still
// ends in Update. Turning it off again draws nothing until AttachWorld is called.
void DesktopDistributionSdk::SetHeadless(bool headless) {
  headless_ = headless;
  if (headless_) overlay_.Attach(nullptr);
}

// ---------------------------------------------------------------- adverts

double DesktopDistributionSdk::NextDraw() {
  // SplitMix64: a small generator of its own, so drawing adverts leaves the game's draws alone.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them into 0 up to but not
  // including 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// The first ask for a placement makes the draw, so IsAdReady and the OpenAd after it agree. Draws
// are handed out in the order of first asks, so a repeatable run needs the same order too.
bool DesktopDistributionSdk::Loaded(const std::string& adName) {
  auto it = loaded_.find(adName);
  // The draw is below 1, so a rate of 1 always loads and a rate of 0 never does.
  if (it == loaded_.end()) it = loaded_.emplace(adName, NextDraw() < settings_.adFillRate).first;
  return it->second;
}

bool DesktopDistributionSdk::IsAdReady(const std::string& adName) {
  return IsFullScreen(KindOfAd(adName)) ? Loaded(adName) : true;
}

void DesktopDistributionSdk::OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()> onStart) {
  const AdKind kind = KindOfAd(adName);
  if (kind == AdKind::Banner) {
    // Opening a banner that is already up logs again and adds its callback but does not rebuild
    // the strip. Two opens and one CloseAd run two callbacks.
    const bool already = open_.count(adName) > 0;
    Write("adOpen", {{"ad", adName}, {"kind", AdKindName(kind)}, {"shown", true}});
    open_.insert(adName);
    if (!already && !headless_) overlay_.ShowBanner();
    bannerCallbacks_.push_back(std::move(onResult));
    if (onStart) onStart();
    return;
  }
  if (!IsFullScreen(kind)) {
    // Pieces report no result: onResult is not kept on this path.
    ShowPiece(adName, DefaultRect(kind));
    if (onStart) onStart();
    return;
  }
  // Read before the erase below. An ask refused because another advert is open uses up its draw as
  // well.
  const bool ready = Loaded(adName);
  loaded_.erase(adName);  // what is shown (or found missing) loads again for the next ask
  const char* reason = showing_ ? "another advert is open" : !ready ? "not ready" : nullptr;
  Json fields = {{"ad", adName}, {"kind", AdKindName(kind)}, {"shown", reason == nullptr}};
  if (reason) {
    fields["reason"] = reason;
    Write("adOpen", std::move(fields));
    // The name is copied into the closure, as the caller's string may be gone by the next Update.
    Later([this, adName, cb = std::move(onResult)] {
      Write("adResult", {{"ad", adName}, {"result", AdResultName(AdResult::NotReady)}});
      if (cb) cb(AdResult::NotReady, AdResultParams{});
    });
    return;
  }
  Write("adOpen", std::move(fields));
  FullScreen ad;
  ad.name = adName;
  ad.kind = kind;
  // Headless the length is 0, so the next Update ends the advert even when no time has passed (0
  // >= 0).
  ad.length = headless_ ? 0 : kind == AdKind::RewardedVideo ? settings_.rewardedVideoSeconds : settings_.interstitialSeconds;
  ad.onResult = std::move(onResult);
  // Set before the handler runs, so fullScreenAd() already names the advert inside it.
  showing_ = std::move(ad);
  if (onFullScreenAd) onFullScreenAd(true);
  // The handler just called may have ended the advert, so showing_ is checked again before
  // drawing.
  if (!headless_ && showing_) {
    overlay_.ShowFullScreen("广告 · " + adName, kind == AdKind::RewardedVideo ? "激励视频 · 看完可得奖励" : "插屏广告",
                            [this] { CloseButton(); });
    ShowCountdown();
  }
  if (onStart) onStart();
}

void DesktopDistributionSdk::ShowCountdown() {
  if (!showing_) return;
  // Rounds up, so 4.2 seconds left read as 5 and 0 appears only at the end. The tiny subtraction
  // absorbs rounding errors: 3.0000000001 reads as 3, not 4.
  const int left = static_cast<int>(std::ceil(std::max(0.0, showing_->length - showing_->elapsed) - 1e-9));
  overlay_.SetCountdown("还剩 " + std::to_string(left) + " 秒");
}

void DesktopDistributionSdk::CloseButton() {
  if (!showing_) return;
  // A 15 second video closed at 10 fails; an interstitial closed at any time succeeds.
  const bool early = showing_->kind == AdKind::RewardedVideo && showing_->elapsed < showing_->length;
  EndFullScreen(early ? AdResult::Failed : AdResult::Success);
}

void DesktopDistributionSdk::EndFullScreen(AdResult result) {
  if (!showing_) return;
  // Moved out and reset before any callback runs, so a result callback may open the next advert
  // without being told that another one is open.
  FullScreen ad = std::move(*showing_);
  showing_.reset();
  overlay_.Remove("FullScreenAd");
  Write("adClose", {{"ad", ad.name}, {"kind", AdKindName(ad.kind)}});
  if (onFullScreenAd) onFullScreenAd(false);
  Write("adResult", {{"ad", ad.name}, {"result", AdResultName(result)}});
  if (ad.onResult) ad.onResult(result, AdResultParams{});
}

void DesktopDistributionSdk::CloseAd(const std::string& adName) {
  const AdKind kind = KindOfAd(adName);
  if (IsFullScreen(kind)) return;  // the player closes those
  // Cancels a piece still waiting for Update, which is not in open_ yet and so leaves no adClose
  // line.
  loading_.erase(adName);
  if (!open_.erase(adName)) return;
  Write("adClose", {{"ad", adName}, {"kind", AdKindName(kind)}});
  if (kind == AdKind::Banner) {
    overlay_.Remove("Banner");
    std::vector<ResultCallback> callbacks;
    // Taken out first: a callback may open the banner again, which adds to bannerCallbacks_ and
    // would upset a loop running over it.
    callbacks.swap(bannerCallbacks_);
    for (auto& cb : callbacks)
      if (cb) cb(AdResult::Success, AdResultParams{});
    return;
  }
  overlay_.Remove(PieceId(kind));
}

void DesktopDistributionSdk::ShowPiece(const std::string& adName, const AdRect& rect) {
  const AdKind kind = KindOfAd(adName);
  open_.insert(adName);
  Write("adOpen", {{"ad", adName}, {"kind", AdKindName(kind)}, {"shown", true}, {"rect", RectJson(rect)}});
  if (!headless_) overlay_.ShowPiece(PieceId(kind), rect, PieceLabel(kind));
}

void DesktopDistributionSdk::OpenSelfRenderAd(const AdRect& rect, const std::string& adName) {
  const AdKind kind = KindOfAd(adName);
  if (kind != AdKind::NativeAd && kind != AdKind::MiniVideo) {
    Log::Warn("distribution: \"" + adName + "\" is not a piece laid over a rectangle; nothing shown");
    return;
  }
  if (!UsableRect(rect)) {
    Log::Warn("distribution: \"" + adName + "\" was given an empty or broken rectangle; nothing shown");
    return;
  }
  // A rectangle still waiting would otherwise replace this one at the next Update.
  loading_.erase(adName);
  ShowPiece(adName, rect);
}

void DesktopDistributionSdk::OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) {
  const AdKind kind = KindOfAd(adName);
  if ((kind != AdKind::NativeAd && kind != AdKind::MiniVideo) || !UsableRect(rect)) {
    // Fails the same two checks there, so it warns and shows nothing.
    OpenSelfRenderAd(rect, adName);  // warns
    return;
  }
  loading_[adName] = rect;  // the latest rectangle wins; CloseAd before then cancels
}

// ---------------------------------------------------------------- core

std::string DesktopDistributionSdk::GetPackageConfig(const std::string& key) const {
  if (key == "PackageMode") return packageMode_;
  if (key == "Feedback") return settings_.feedback;
  return "";
}

void DesktopDistributionSdk::FetchGameConfig(bool, std::function<void(bool ok)> callback) {
  Later([this, cb = std::move(callback)] {
    // Set before the callback, so GetGameConfig already answers inside it.
    fetched_ = true;
    Write("FetchGameConfig", {{"ok", true}});
    if (cb) cb(true);
  });
}

std::string DesktopDistributionSdk::GetGameConfig(const std::string& key) const {
  // Empty before the fetch and for an unknown key alike; callers cannot tell the two apart.
  if (!fetched_) return "";
  auto it = settings_.remoteValues.find(key);
  return it == settings_.remoteValues.end() ? "" : it->second;
}

// Headless, the event is still logged but the file is not read.
void DesktopDistributionSdk::ShowPage(const std::string& event, const std::string& title, const std::string& file) {
  Write(event);
  if (headless_) return;
  std::string why;
  std::optional<std::string> text = ReadStreamingAsset(file, &why);
  if (!text) {
    Log::Warn("distribution: the page \"" + title + "\" has no text: " + why);
    // The page opens even without its text, showing the path in brackets, so the player still gets
    // a page to close.
    text = "(" + file + ")";
  }
  overlay_.ShowPage(title, *text, [this] { overlay_.Remove("Page"); });
}

void DesktopDistributionSdk::OpenPrivacyPolicy() {
  ShowPage("OpenPrivacyPolicy", "隐私政策 Privacy Policy", "/legal/privacy.txt");
}

void DesktopDistributionSdk::OpenUserAgreement() {
  ShowPage("OpenUserAgreement", "用户协议 User Agreement", "/legal/user_agreement.txt");
}

void DesktopDistributionSdk::OpenExitDialog() {
  Write("OpenExitDialog");
  Log::Warn("distribution: the desktop has no exit dialog of its own; the game's own is the one to open");
}

void DesktopDistributionSdk::OpenMoreGames() {
  if (!settings_.moreGames) {
    Write("OpenMoreGames", {{"shown", false}});
    Log::Warn("distribution: more games is not offered (setting \"moreGames\" is off); nothing shown");
    return;
  }
  ShowPage("OpenMoreGames", "更多游戏 More Games", "/legal/more_games.txt");
}

// ---------------------------------------------------------------- statistics

void DesktopDistributionSdk::CustomEvent(const std::string& id) { Write("CustomEvent", {{"id", id}}); }

void DesktopDistributionSdk::CustomEvent(const std::string& id, const std::string& label) {
  Write("CustomEvent", {{"id", id}, {"label", label}});
}

void DesktopDistributionSdk::CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) {
  // The attributes stay in an object of their own, so one called "event" cannot replace the line's
  // own field.
  Write("CustomEvent", {{"id", id}, {"attributes", attributes}});
}

void DesktopDistributionSdk::LevelStart(const std::string& levelId) { Write("LevelStart", {{"level", levelId}}); }

void DesktopDistributionSdk::LevelFinish(const std::string& levelId, const std::string& score) {
  Write("LevelFinish", {{"level", levelId}, {"score", score}});
}

void DesktopDistributionSdk::LevelFail(const std::string& levelId, const std::string& score) {
  Write("LevelFail", {{"level", levelId}, {"score", score}});
}

// ---------------------------------------------------------------- clock

void DesktopDistributionSdk::Update(double unscaledSeconds) {
  // Negative, infinite or NaN time counts as 0. A single NaN added to clock_ would stay there for
  // good.
  const double dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0;
  clock_ += dt;
  if (showing_) {
    showing_->elapsed += dt;
    if (showing_->elapsed >= showing_->length) {
      // In the window, reaching the end means the video was watched; headless, the setting
      // decides.
      const bool watched = !headless_ || settings_.rewardedWatchToEnd;
      EndFullScreen(showing_->kind == AdKind::RewardedVideo && !watched ? AdResult::Failed : AdResult::Success);
    } else {
      ShowCountdown();
    }
  }
  std::map<std::string, AdRect> loading;
  // Emptied by the swap, so a waiting piece is shown once and not again at each Update.
  loading.swap(loading_);
  for (const auto& [name, rect] : loading) ShowPiece(name, rect);
  // What these callbacks ask for runs at the following Update.
  std::vector<std::function<void()>> due;
  // Swapped out first, since a callback may call Later and grow due_ while the loop runs.
  due.swap(due_);
  for (auto& f : due) f();
}

void DesktopDistributionSdk::Write(const std::string& event) { Write(event, Json::object()); }

void DesktopDistributionSdk::Write(const std::string& event, Json fields) {
  if (!events_) return;
  Json line = {{"t", clock_}, {"sdk", "distribution"}, {"event", event}};
  // Copied in last, so a field named "t", "sdk" or "event" would replace the common one.
  // LevelStart("3") at 12.5 seconds gives t 12.5, event "LevelStart" and level "3".
  for (auto& [key, value] : fields.items()) line[key] = value;
  events_->Append(line);
}

}  // namespace bistro
