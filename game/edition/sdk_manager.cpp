/*
 * Stands between the game and the distribution SDK: adverts, pages, remote values and statistics
 * go through static calls that reach the SDK by Sdk(). Awake installs the SDK, settles test mode,
 * hooks the full-screen advert callback and asks for the remote config; OnDestroy unhooks it.
 * Videos answer through callbacks, and the time of a watched one can hold back its paired
 * interstitial. Pauses are taken from TimerManager, and each one must be given back once.
 */
#include "game/edition/sdk_manager.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/economy/player_profile.h"
#include "game/edition/android_manager.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/reward_tips.h"
#include "game/levels/level_manager.h"
#include "game/services/timer_manager.h"
#include "platform/settings.h"

namespace bistro {

namespace {

DistributionSdk& Sdk() { return Distribution::Current(); }

bool TestPackage(Orvel::PackageMode mode) {
  return mode == Orvel::PackageMode::common || mode == Orvel::PackageMode::sucai;
}

}  // namespace

void SDKManager::Awake() {
  // A second copy, as when a scene that holds one loads again, destroys its object before it
  // touches the SDK or the shared state.
  if (SDKManager* live = Instance.Get(); live && live != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().DontDestroyOnLoad(&gameObject());
  Distribution::Install(world());
  Sdk().onFullScreenAd = &SDKManager::OnFullScreenAd;
  // The test package's mode is for test builds only; a shipped "common" package plays as any other.
  if (Settings::Current().testMode && TestPackage(Orvel::AndroidManager::PcgMode())) {
    TestMode = true;
    if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddGems(kTestGems);
  }
  LoadingEvents();  // after test mode is known: a test run sends no statistics
  dicVideoInterstitialPairs[Vi_FreeDiamond] = Int_CloseShop;
  GetServerParam();
  alwaysCheckVideo = GetChannel() == "huawei";
}

void SDKManager::OnDestroy() {
  // A duplicate refused in Awake also ends here; without this test it would unhook the callback of
  // the live manager.
  if (Instance.Get() != this) return;
  // The SDK outlives this world: it stops calling into it, and no advert's pause is left behind.
  Sdk().onFullScreenAd = nullptr;
  // Each open advert took its own pause, so each needs its own recovery: with two still open,
  // RecoveryTimeScale runs twice.
  if (TimerManager* timer = TimerManager::Existing())
    for (; adPausesHeld > 0; --adPausesHeld) timer->RecoveryTimeScale();
  adPausesHeld = 0;
}

void SDKManager::OnFullScreenAd(bool open) {
  TimerManager* timer = TimerManager::Instance();
  if (!timer) return;
  if (open) {
    ++adPausesHeld;
    timer->ChangeTimeScale(0);
  } else if (adPausesHeld > 0) {  // a close without its open brings back nothing
    --adPausesHeld;
    timer->RecoveryTimeScale();
  }
}

// This only switches buttons on. They are switched off in ShowVideo's result handler, which also
// puts them in the map; here they come back once their placement has an advert again.
void SDKManager::Update() {
  if (!alwaysCheckVideo) return;
  for (auto& [placement, ref] : dicCheckVideoIsReady)
    if (ui::Button* btn = ref.Get(); btn && !btn->interactable && IsAdReady(placement)) btn->interactable = true;
}

// ---- ads

bool SDKManager::IsAdReady(const std::string& placement, bool customEvent) {
  if (TestMode) return true;
  const bool ready = Sdk().IsAdReady(placement);
  if (ready && customEvent) CustomVideoEvents(placement);
  return ready;
}

void SDKManager::ShowVideo(const std::string& placement, std::function<void()> callbackSucc,
                           std::function<void()> callbackFail, std::function<void(bool)> secondCallback,
                           ui::Button* btn, const std::string& str) {
  if (TestMode) {
    KivoCanvas::ShowTips(kTipNotReady);
    if (callbackFail) callbackFail();
    return;
  }
  // Held as a Ref because the answer may come after the button is gone.
  Ref<ui::Button> button(btn);
  // One answer per request, whatever the SDK does: a second result is ignored.
  auto answered = std::make_shared<bool>(false);
  auto onResult = [placement, callbackSucc, callbackFail, secondCallback, button, str, answered](
                      AdResult result, const AdResultParams& params) {
    if (*answered) {
      Log::Warn("distribution SDK: a second result for the video \"" + placement + "\" is ignored");
      return;
    }
    *answered = true;
    if (alwaysCheckVideo && button.Get()) {
      auto [it, added] = dicCheckVideoIsReady.try_emplace(placement, button);
      if (ui::Button* registered = it->second.Get()) registered->interactable = IsAdReady(placement);
    }
    if (result != AdResult::Success) {
      if (callbackFail) callbackFail();
      KivoCanvas::ShowTips(result == AdResult::Failed ? kTipFailed : kTipNotReady);
      return;
    }
    // A secondCallback replaces the whole success path: callbackSucc is not called and the reward
    // popup does not open, so the caller must grant and confirm by itself. Otherwise playAgain
    // becomes the popup's hasBonus.
    if (secondCallback) {
      secondCallback(params.playAgain);
    } else {
      if (callbackSucc) callbackSucc();
      if (RewardTips* tips = RewardTips::Ins.Get()) tips->Show(params.playAgain, placement, str);
    }
    // Only placements with a paired interstitial need the time; ShowInterstitial compares it in
    // the same real-time clock.
    if (dicVideoInterstitialPairs.count(placement)) dicVideoWatchTimes[placement] = Time::realtimeSinceStartup;
  };
  // A video that cannot start fails now rather than wait for an answer that may never come.
  if (!Sdk().IsAdReady(placement)) {
    onResult(AdResult::NotReady, AdResultParams{});
    return;
  }
  Sdk().OpenAd(placement, std::move(onResult), nullptr);
}

// The checks run in order: test mode or an empty type, the quiet time of the first level, the
// channel, then the kind of showing. With pause set the advert opens at once, and both delayTime
// and showByNoVideo are ignored.
void SDKManager::ShowInterstitial(const std::string& type, bool isOppo, float delayTime, bool showByNoVideo,
                                  bool pause) {
  if (TestMode || type.empty()) return;
  if (LevelManager* level = LevelManager::Instance.Get();
      level && level->LevelNumber() <= 0 && Time::realtimeSinceStartup < kFirstLevelQuietSeconds)
    return;
  // On the oppo channel only calls with isOppo true pass, and on other channels only those with
  // false. The exit dialog passes false, so it shows no interstitial on oppo.
  if (isOppo != (GetChannel() == "oppo")) return;
  if (pause) {
    // The pause is taken only for an advert that will show and so will close.
    if (TimerManager* timer = TimerManager::Instance(); timer && Sdk().IsAdReady(type)) {
      timer->ChangeTimeScale(0);
      Ref<TimerManager> held(timer);
      // Guards against a second result, which would give back a pause this advert did not take.
      auto recovered = std::make_shared<bool>(false);
      Sdk().OpenAd(type, [held, recovered](AdResult, const AdResultParams&) {
        if (*recovered) return;
        *recovered = true;
        if (TimerManager* t = held.Get()) t->RecoveryTimeScale();
      }, nullptr);
    } else {
      Sdk().OpenAd(type, nullptr, nullptr);
    }
    return;
  }
  if (showByNoVideo) {
    // Looks up the video paired with this interstitial. If it was watched to success no more than
    // kVideoSuppressSeconds ago, the interstitial is skipped; Awake pairs Vi_FreeDiamond with
    // Int_CloseShop this way.
    for (const auto& [video, interstitial] : dicVideoInterstitialPairs) {
      if (interstitial != type) continue;
      auto watched = dicVideoWatchTimes.find(video);
      if (watched != dicVideoWatchTimes.end() && Time::realtimeSinceStartup - watched->second <= kVideoSuppressSeconds)
        return;
      break;  // the first pair decides
    }
  }
  if (TimerManager* timer = TimerManager::Instance())
    timer->AddDelayInvoke(delayTime, [type] { Sdk().OpenAd(type, nullptr, nullptr); });
}

void SDKManager::StartCountGamingInterstitialTimes() {
  // Does nothing until the remote interval has arrived, so showGamingIntTimes stays as it was.
  if (GamingIntIntervalTimes) showGamingIntTimes = Time::time + *GamingIntIntervalTimes;
}

void SDKManager::ShowInterstitialByServerTimes(const std::string& type) {
  // A showGamingIntTimes of 0 means that the count was never started.
  if (!GamingIntIntervalTimes || *GamingIntIntervalTimes == 0 || showGamingIntTimes == 0) return;
  if (Time::time < showGamingIntTimes) return;
  Sdk().OpenAd(type, nullptr, nullptr);
  // The next moment counts from this call, not from the missed one. With an interval of 90 started
  // at 30, the first advert is due at 120; a call at 125 opens it and sets the next to 215. The
  // step is taken whatever the SDK does with the advert.
  showGamingIntTimes = Time::time + *GamingIntIntervalTimes;
}

void SDKManager::ShowBanner() { Sdk().OpenAd(kBanner, nullptr, nullptr); }
void SDKManager::HideBanner() { Sdk().CloseAd(kBanner); }
void SDKManager::OpenNativeAd(const AdRect& rect) { Sdk().OpenSelfRenderAd(rect, kNative); }
void SDKManager::HideNativeAd() { Sdk().CloseAd(kNative); }
void SDKManager::OpenMiniVideo(const AdRect& rect) { Sdk().OpenSelfRenderAdWhenReady(rect, kMiniVideo); }
void SDKManager::HideMiniVideo() { Sdk().CloseAd(kMiniVideo); }

// ---- pages and dialogs

void SDKManager::OpenPrivacy() { Sdk().OpenPrivacyPolicy(); }
void SDKManager::OpenUserAgree() { Sdk().OpenUserAgreement(); }
bool SDKManager::IsSuppportExit() { return Sdk().IsSupportExit(); }
void SDKManager::OpenExit() { Sdk().OpenExitDialog(); }
void SDKManager::ShowOppoCenter() { Sdk().OpenMoreGames(); }

// ---- channel and remote values

std::string SDKManager::GetChannel() { return Sdk().GetChannel(); }

bool SDKManager::EqualChannel(const std::vector<std::string>& channels) {
  const std::string channel = GetChannel();
  for (const std::string& c : channels)
    if (c == channel) return true;
  return false;
}

// The whole text must be one number: "60" gives 60, while "60s" and " 60" give nothing because
// characters are left over or the parse fails at the start. from_chars also reads "inf" and "nan",
// which the finite test refuses, and zero is refused too.
std::optional<float> SDKManager::ParseInterval(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || !std::isfinite(value) || value == 0) return std::nullopt;
  return value;
}

void SDKManager::GetServerParam() {
  // The answer may come later. A failed fetch or a value that does not parse leaves the interval
  // as it was.
  Sdk().FetchGameConfig(true, [](bool ok) {
    if (!ok) return;
    if (std::optional<float> interval = ParseInterval(Sdk().GetGameConfig("jg"))) GamingIntIntervalTimes = interval;
  });
}

// ---- statistics

void SDKManager::StartLevelEvents(const std::string& level) {
  if (!TestMode) Sdk().LevelStart("L_" + level);
}
void SDKManager::FinishLevelEvents(const std::string& level) {
  if (!TestMode) Sdk().LevelFinish("L_" + level, "");
}
void SDKManager::FailLevelEvents(const std::string& level) {
  if (!TestMode) Sdk().LevelFail("L_" + level, "");
}
void SDKManager::CustomEvents(const std::string& eventId, const std::string& label) {
  if (TestMode) return;
  if (label.empty())
    Sdk().CustomEvent(eventId);
  else
    Sdk().CustomEvent(eventId, label);
}
void SDKManager::CustomEvents(const std::string& eventId, const std::map<std::string, std::string>& attributes) {
  if (!TestMode) Sdk().CustomEvent(eventId, attributes);
}
void SDKManager::CustomVideoEvents(const std::string& label) { CustomEvents("ad_video_ready", label); }
void SDKManager::CustomStartLevel(int level) {
  CustomEvents("self_Start", {{"level", std::to_string(level)}, {"start", "1"}});
}
void SDKManager::CustomFinishLevel(int level, float times) {
  // The cast drops the fraction: 12.9 is sent as "12".
  CustomEvents("self_InGame", {{"level", std::to_string(level)}, {"time", std::to_string(static_cast<long long>(times))}});
}
// The flag lets the event go out once; later calls return early. In test mode the flag is left
// unset. HomeEvents works the same way with its own flag.
void SDKManager::LoadingEvents() {
  if (TestMode || trackLoading) return;
  trackLoading = true;
  Sdk().CustomEvent("app_loading_show");
}
void SDKManager::HomeEvents() {
  if (TestMode || trackHome) return;
  trackHome = true;
  Sdk().CustomEvent("app_home_show");
}

bool SDKManager::TestModeKeyAllowed() {
  // Either condition is enough here, while Awake turns test mode on only when a test build and a
  // test package come together.
  return Settings::Current().testMode || Orvel::AndroidManager::PcgMode() == Orvel::PackageMode::cheat;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SDKManager)
