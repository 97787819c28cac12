// DistributionSdk: the distribution channel's library (rewarded videos,
// interstitials, banner, mini video, native ads, exit dialog, policy pages,
// remote values, statistics) as the game's bridge calls it.
//
// Distribution::Current() is the SDK in use: the one set with Use(),
// otherwise a built-in stand-in made on first use from the settings in use
// then, writing no events file. The caller of Use() keeps ownership and calls
// Use(nullptr) before destroying it. Distribution::Install(world) makes the
// world give the SDK its frame time, so its results arrive on the main
// thread, inside a frame.
//
// Ad names are the game's placement ids ("gift_mfzs", "level_win", ...) and
// the pieces "banner", "mini_video" and "load_msg" (the native ad).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bistro {

class World;

// A screen rectangle in canvas reference units (1080 x 1920 portrait), origin
// at the top-left corner, y down.
struct AdRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The result of a video: exactly one per OpenAd of a video placement.
enum class AdResult : int { NotReady = -1, Success = 0, Failed = 1 };

struct AdResultParams {
  bool playAgain = false;  // the SDK offers to play the video again
};

class DistributionSdk {
 public:
  using ResultCallback = std::function<void(AdResult, const AdResultParams&)>;

  virtual ~DistributionSdk() = default;

  // ---- ads
  virtual bool IsAdReady(const std::string& adName) = 0;
  // Videos: `onResult` runs exactly once (NotReady, Success or Failed), maybe
  // frames later. Interstitials and the banner show or not; their `onResult`
  // (may be empty) runs when they close. `onStart` (may be empty) runs when
  // the ad appears.
  virtual void OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()> onStart) = 0;
  // "banner", "mini_video", "load_msg": the piece disappears.
  virtual void CloseAd(const std::string& adName) = 0;
  // The native ad ("load_msg") laid over `rect`.
  virtual void OpenSelfRenderAd(const AdRect& rect, const std::string& adName) = 0;
  // The mini video ("mini_video") shown in `rect` as soon as it loads.
  virtual void OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) = 0;

  // ---- core
  virtual std::string GetChannel() const = 0;
  // "PackageMode", "Feedback": a string, empty when unset.
  virtual std::string GetPackageConfig(const std::string& key) const = 0;
  // `callback(ok)` runs once; afterwards GetGameConfig answers.
  virtual void FetchGameConfig(bool flag, std::function<void(bool ok)> callback) = 0;
  virtual std::string GetGameConfig(const std::string& key) const = 0;
  virtual void OpenPrivacyPolicy() = 0;
  virtual void OpenUserAgreement() = 0;

  // ---- pay
  virtual bool IsSupportExit() const = 0;
  virtual void OpenExitDialog() = 0;
  virtual bool IsMoreGamesEnabled() const = 0;
  virtual void OpenMoreGames() = 0;

  // ---- statistics
  virtual void CustomEvent(const std::string& id) = 0;
  virtual void CustomEvent(const std::string& id, const std::string& label) = 0;
  virtual void CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) = 0;
  virtual void LevelStart(const std::string& levelId) = 0;
  virtual void LevelFinish(const std::string& levelId, const std::string& score) = 0;
  virtual void LevelFail(const std::string& levelId, const std::string& score) = 0;

  // Advances the SDK's own clock by `unscaledSeconds` (the frame's real time).
  virtual void Update(double unscaledSeconds) = 0;

  // Set by the game: called with true when a full-screen ad (interstitial or
  // rewarded video) opens over the game and with false when it closes, so the
  // game pauses its time while one is on screen.
  std::function<void(bool open)> onFullScreenAd;
};

class Distribution {
 public:
  static DistributionSdk& Current();
  static void Use(DistributionSdk* sdk);  // nullptr: back to the built-in stand-in
  static void Install(World& world);
};

}  // namespace bistro
