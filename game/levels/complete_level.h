// CompleteLevel: the level-complete panel. It waits inactive in the scene;
// the exit shows it once its pad completes the level. Enabled, it shows the
// panel over a dimmed screen with the gems the stars earned: "+" and
// starReward (the reward ratio × 10) in starText, "+" and starReward + 10 in
// gemsText. The video button (shown only while the placement "mission_mfzs"
// has a video ready) triples the gems; the plain button takes them as they are.
//
// Continuing stores "LastLevelCoins" (the wallet then), advances the level,
// walks the cook out through the exit, grants the gems and, 2.5 s later,
// loads the town.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace bistro {

class LevelCompleteArea;

class CompleteLevel final : public Component {
  BISTRO_COMPONENT(CompleteLevel)
 public:
  static constexpr const char* kRewardPlacement = "mission_mfzs";
  static constexpr const char* kInterstitial = "game_win";
  static constexpr const char* kLastLevelCoinsKey = "LastLevelCoins";
  static constexpr const char* kTownScene = "TownScene";
  static constexpr const char* kRestaurantScene = "SampleScene";
  static constexpr int kBaseGems = 10;
  static constexpr int kVideoMultiplier = 3;
  static constexpr float kWalkOut = 10;        // along the exit's forward and right
  static constexpr float kFadeOutDelay = 2.0f;
  static constexpr float kNextDelay = 2.5f;

  // Continues this run (the whole process), for the run's summary.
  static inline int continuesThisRun = 0;
  BISTRO_STATIC_RESET(CompleteLevel::continuesThisRun, World);
  // The panel shown last (set when it is enabled), for whoever answers it.
  static inline Ref<CompleteLevel> Instance;
  BISTRO_STATIC_RESET(CompleteLevel::Instance, Scene);

  Ref<GameObject> levelCompletePopup;
  Ref<GameObject> bgImage;
  Ref<GameObject> objRewardBtn;
  Ref<GameObject> mainPlayer;
  Ref<ui::Button> btnReward;
  Ref<ui::Button> btnContinue;  // the plain continue
  Ref<ui::Text> starText;
  Ref<ui::Text> gemsText;
  int starReward = 0;
  Ref<LevelCompleteArea> exitArea;  // the exit the cook walks out through; the level's own when unset

  template <class V>
  void Fields(V& v) {
    v("levelCompletePopup", levelCompletePopup);
    v("bgImage", bgImage);
    v("objRewardBtn", objRewardBtn);
    v("mainPlayer", mainPlayer);
    v("btnReward", btnReward);
    v("btnContinue", btnContinue);
    v("starText", starText);
    v("gemsText", gemsText);
    v("starReward", starReward, kNonNegative);
    v("exitArea", exitArea);
  }

  void Awake() override;
  void OnEnable() override;

  void RewardedContinue();
  // Once per panel: a second press (or a video ending after a plain continue) does nothing.
  void Continue(int multiplier);
  void Next();
  void FadeOut() {}
  // The gems a continue with `multiplier` grants.
  int GemsFor(int multiplier) const { return multiplier * (starReward + kBaseGems); }
  bool continued() const { return continued_; }

 private:
  bool continued_ = false;
};

}  // namespace bistro
