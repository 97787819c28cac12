// Global: the scene hooks of the whole run (one, kept across scene loads; a
// second copy removes itself). On every scene load it switches the
// distribution SDK's pieces: the banner once, on the first load; in the town
// the mini video, the home statistics and, on "opposd", the red-envelope
// check; in the restaurant the timed in-game interstitials.
//
// It also counts paid upgrades and unlocks: the third since the last reset
// asks for the "level_win" interstitial on every channel.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class Global final : public Component {
  BISTRO_COMPONENT(Global)
 public:
  static constexpr const char* kUpgradeInterstitial = "level_win";

  static inline bool showBanner = false;
  BISTRO_STATIC_RESET(Global::showBanner, World);
  static inline int GameUpgradeOrUnlockTimes = 0;
  BISTRO_STATIC_RESET(Global::GameUpgradeOrUnlockTimes, World);
  static inline Ref<Global> Instance;
  BISTRO_STATIC_RESET(Global::Instance, World);

  bool showGamingInterstitial = false;  // true while the restaurant is loaded
  std::string loadedScene;              // the scene of the last load

  template <class V>
  void Fields(V& v) {
    v("showGamingInterstitial", showGamingInterstitial);
    v("loadedScene", loadedScene);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnSceneLoaded(const std::string& sceneName);

  static void ResetGameUpgradeOrUnlockTimes() { GameUpgradeOrUnlockTimes = 0; }
  static void AddGameUpgradeOrUnlockTimes();
};

}  // namespace bistro
