// MainPlayer: the cook the player steers, tied to its level. It applies the
// level's player-upgrade pads (carrying capacity; with the carry-and-speed
// pad also walking speed and roller skates), runs the timed boosts (roller
// skates, coin magnet, double earnings), dresses the character in its skin,
// puts it at the level's spawn point and can walk it somewhere on its own.
//
// Which carry pad is live follows the switch TestingUpgradePlayerBooth: the
// carry-and-speed pad (upgradable2) when it is on, else the carry pad. A step
// bought on the live pad is applied on the next frame. The cook carries the
// larger of the live pad's capacity and the town stack booth's
// (PlayerUpgradeBooth::GetStackSize()).
//
// Timed boosts end by delayed calls by name ("DisableRollerSkates",
// "DisableMagnet", "DisableDoubleEarnings"); a later boost does not cancel an
// earlier one's end, so a second boost started early ends with the first.
//
// With the switch TestingAdFreqMoon the main character also asks for an
// "AdTimer" interstitial once adTimer (game seconds) passes 80 s, and again
// 10 s later while none is showable; an interstitial the SDK was ready to
// show, asked for here or at a station, starts the 80 s over.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"
#include "engine/motion/walker_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/main_player_upgradable.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/tips_upgradable.h"
#include "game/items/humanoid_animation_control.h"
#include "game/items/main_player_link.h"
#include "game/items/player.h"
#include "game/skins/skin_link.h"
#include "game/skins/skin_loader_link.h"

namespace bistro {

class MainPlayer final : public Component, public IMainPlayer {
  BISTRO_COMPONENT(MainPlayer)
 public:
  static inline Ref<MainPlayer> Instance;
  BISTRO_STATIC_RESET(MainPlayer::Instance, Scene);

  Ref<MainPlayerUpgradable> upgradable;    // the carry pad
  Ref<MainPlayerUpgradable2> upgradable2;  // the carry-and-speed pad
  Ref<TipsUpgradable> tipsUpgradable;
  Ref<Player> player;                      // the carrier on this object
  Ref<Rigidbody> rigidBody;
  Ref<GameObject> model;                   // the visual model; its parent is what turns toward the walk
  int lvlNum = 0;                          // the live pad's step last applied
  float rollerSkateMovementSpeed = 9;
  float startMovementSpeed = 0;            // the walking speed without skates or pad
  bool rollerSkatesActive = false;
  bool magnetActive = false;
  Ref<ISkinLoader> skinLoader;             // none: the model's own skin is worn
  Ref<HumanoidAnimationControl> humanoidAnimationControl;
  int coinMultiplier = 1;                  // 2 during double earnings
  Ref<GameObject> coinMultiplierUI;        // the double-earnings badge
  bool adConditionsMet = false;            // the timed interstitial's state
  float adTimer = 0;
  bool showingInterstitial = false;
  int combo = 0;                           // the serving combo; the tables keep it

  template <class V>
  void Fields(V& v) {
    v("upgradable", upgradable);
    v("upgradable2", upgradable2);
    v("tipsUpgradable", tipsUpgradable);
    v("player", player);
    v("rigidBody", rigidBody);
    v("model", model);
    v("lvlNum", lvlNum);
    v("rollerSkateMovementSpeed", rollerSkateMovementSpeed, kNonNegative);
    v("startMovementSpeed", startMovementSpeed, kNonNegative);
    v("rollerSkatesActive", rollerSkatesActive);
    v("magnetActive", magnetActive);
    v("skinLoader", skinLoader);
    v("humanoidAnimationControl", humanoidAnimationControl);
    v("coinMultiplier", coinMultiplier);
    v("coinMultiplierUI", coinMultiplierUI);
    v("adConditionsMet", adConditionsMet);
    v("adTimer", adTimer);
    v("showingInterstitial", showingInterstitial);
    v("combo", combo);
  }

  static constexpr float kFluidMovementSpeed = 7;
  static constexpr float kSkateLift = 0.3f;          // the model rides this high on skates
  static constexpr float kWalkToAngularSpeed = 2000;  // degrees per second
  static constexpr float kTurnBackTime = 0.25f;
  static constexpr float kMagnetCollectSeconds = 1;
  static constexpr float kAdTimerDue = 80;    // seconds to the timed interstitial
  static constexpr float kAdTimerRetry = 70;  // where the timer goes after a request: due again 10 s later
  static constexpr const char* kAdTimerInterstitialType = "AdTimer";

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetSkinIndex(int index);
  void SetPlayerSpawn(const Vector3& pos);
  void InitBooths();
  void UpdateLevelNum();
  void ResetAdTimer() { adTimer = 0; }
  void MyInterstitialCompleteCallback();  // an "AdTimer" request ended
  void UpdateAdTimer();                   // once per frame, after the movement work
  void Pulse();
  void WalkToPosition(const Vector3& destination);

  void EnableRollerSkatesForTime(float seconds);
  void EnableRollerSkates();
  void DisableRollerSkates();
  void EnableMagnetForTime(float time);
  void EnableMagnet();
  void DisableMagnet();
  void EnableDoubleEarnings(float time);
  void DisableDoubleEarnings();

  // The worn skin: the loader's, or the one on the model.
  ISkin* CurrentSkin() const;
  // The pad the switch makes live (none when the level has none).
  CarryPad* LivePad() const;
  WalkerController* Walker() const { return GetComponent<WalkerController>(); }
};

}  // namespace bistro
