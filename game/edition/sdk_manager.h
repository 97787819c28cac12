// SDKManager: the game's only door to the distribution SDK. Every ad request,
// readiness check, statistics event and remote value of the game goes through
// its static operations; the component (one, kept across scene loads) starts
// the SDK up and re-checks video buttons on channels that need it.
//
// Test mode (no ads, no statistics, every video "ready" but none plays) is for
// test builds only: the settings file says "testMode": true and the package is
// "common" or "sucai". Such a run also starts with 50000 more gems.
//
// A full-screen advert pauses game time through the timer service while it is
// on screen (the SDK tells when one opens and closes).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "platform/distribution_sdk.h"

namespace bistro {

namespace ui {
class Button;
}

class SDKManager final : public Component {
  BISTRO_COMPONENT(SDKManager)
 public:
  // ---- placements: interstitials
  static constexpr const char* Int_Gaming = "level_win";
  static constexpr const char* Int_BackToTown = "restart_game";
  static constexpr const char* Int_CloseChance = "level_fail";
  static constexpr const char* Int_SingleCoins = "game_fail";
  static constexpr const char* Int_SettleSingle = "game_win";
  static constexpr const char* Int_DailyReward = "activity_fail";
  static constexpr const char* Int_CloseShop = "activity_win";
  static constexpr const char* Int_ChangeSkin = "level_up";
  static constexpr const char* Int_ExitGame = "exit_game";
  // ---- placements: rewarded videos
  static constexpr const char* Vi_FreeBuild = "fast_mfzs";
  static constexpr const char* Vi_Cheese = "skin_mfzs";
  static constexpr const char* Vi_DoubleEarnings = "double_mfzs";
  static constexpr const char* Vi_UpgradeCooker = "dj_mfzs";
  static constexpr const char* Vi_UnlimitStack = "buff_mfzs";
  static constexpr const char* Vi_Free50Coins = "gift_mfzs";
  static constexpr const char* Vi_TripleCoins = "box_mfzs";
  static constexpr const char* Vi_SettleTriple = "mission_mfzs";
  static constexpr const char* Vi_FreeDiamond = "shop_mfzs";
  static constexpr const char* Vi_UpgradeTips = "level_win_mfzs";
  static constexpr const char* Vi_GetInheritCoins = "level_up_mfzs";
  static constexpr const char* Vi_Magnet = "home_mfzs";
  // ---- the SDK's screen pieces
  static constexpr const char* kBanner = "banner";
  static constexpr const char* kMiniVideo = "mini_video";
  static constexpr const char* kNative = "load_msg";

  static constexpr const char* kTipFailed = "视频未播放完成";
  static constexpr const char* kTipNotReady = "广告未加载";
  static constexpr int kTestGems = 50000;
  static constexpr float kFirstLevelQuietSeconds = 60;  // no interstitial on level 0 before this
  static constexpr float kVideoSuppressSeconds = 15;    // a paired interstitial waits this after its video

  // ---- state of the run (static, back at a world's teardown)
  static inline Ref<SDKManager> Instance;
  BISTRO_STATIC_RESET(SDKManager::Instance, World);
  static inline bool TestMode = false;
  BISTRO_STATIC_RESET(SDKManager::TestMode, World);
  static inline bool trackLoading = false;
  BISTRO_STATIC_RESET(SDKManager::trackLoading, World);
  static inline bool trackHome = false;
  BISTRO_STATIC_RESET(SDKManager::trackHome, World);
  static inline bool alwaysCheckVideo = false;
  BISTRO_STATIC_RESET(SDKManager::alwaysCheckVideo, World);
  static inline std::map<std::string, std::string> dicVideoInterstitialPairs;
  BISTRO_STATIC_RESET(SDKManager::dicVideoInterstitialPairs, World);
  static inline std::map<std::string, Ref<ui::Button>> dicCheckVideoIsReady;
  BISTRO_STATIC_RESET(SDKManager::dicCheckVideoIsReady, World);
  static inline std::map<std::string, float> dicVideoWatchTimes;
  BISTRO_STATIC_RESET(SDKManager::dicVideoWatchTimes, World);
  static inline std::optional<float> GamingIntIntervalTimes;
  BISTRO_STATIC_RESET(SDKManager::GamingIntIntervalTimes, World);
  static inline float showGamingIntTimes = 0;
  BISTRO_STATIC_RESET(SDKManager::showGamingIntTimes, World);
  // Full-screen adverts the SDK reported open and not yet closed (each holds a pause).
  static inline int adPausesHeld = 0;
  BISTRO_STATIC_RESET(SDKManager::adPausesHeld, World);

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- ads
  static bool IsAdReady(const std::string& placement, bool customEvent = false);
  // Exactly one of the callbacks runs, once, for every request; a request that
  // cannot start fails at once. With `secondCallback` the success goes to it
  // (with the SDK's play-again flag) instead of `callbackSucc` and the reward tip.
  static void ShowVideo(const std::string& placement, std::function<void()> callbackSucc,
                        std::function<void()> callbackFail, std::function<void(bool)> secondCallback = nullptr,
                        ui::Button* btn = nullptr, const std::string& str = "");
  static void ShowInterstitial(const std::string& type, bool isOppo = false, float delayTime = 0.5f,
                               bool showByNoVideo = false, bool pause = false);
  static void ShowInterstitialByServerTimes(const std::string& type);
  static void StartCountGamingInterstitialTimes();
  static void ShowBanner();
  static void HideBanner();
  static void OpenNativeAd(const AdRect& rect);
  static void HideNativeAd();
  static void OpenMiniVideo(const AdRect& rect);
  static void HideMiniVideo();

  // ---- pages and dialogs
  static void OpenPrivacy();
  static void OpenUserAgree();
  static bool IsSuppportExit();
  static void OpenExit();
  static void ShowOppoCenter();

  // ---- channel and remote values
  static std::string GetChannel();
  static bool EqualChannel(const std::vector<std::string>& channels);
  static void GetServerParam();
  // A server interval: a float other than 0 (the whole text), otherwise none.
  static std::optional<float> ParseInterval(const std::string& text);

  // ---- statistics (none in test mode)
  static void StartLevelEvents(const std::string& level);
  static void FinishLevelEvents(const std::string& level);
  static void FailLevelEvents(const std::string& level);
  static void CustomEvents(const std::string& eventId, const std::string& label = "");
  static void CustomEvents(const std::string& eventId, const std::map<std::string, std::string>& attributes);
  static void CustomVideoEvents(const std::string& label);
  static void CustomStartLevel(int level);
  static void CustomFinishLevel(int level, float times);
  static void LoadingEvents();
  static void HomeEvents();

  // The T key's switch: test builds (settings "testMode") and the cheat package only.
  static bool TestModeKeyAllowed();

 private:
  static void OnFullScreenAd(bool open);
};

}  // namespace bistro
