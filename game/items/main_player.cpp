/*
 * Drives the player's character by combining the level's pads, the skin and the boosts into
 * walking speed, pile capacity and looks. Awake finds the sibling components and dresses the
 * character; Start takes the pads from the level, resets the boosts and applies the pad's step;
 * Update watches for a new step, lifts the character back to the ground and runs the ad timer.
 * Several methods write the walker's movementSpeed, so the last one called decides it, and the
 * order of calls matters.
 */
#include "game/items/main_player.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/motion/turn_toward_velocity.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"
#include "game/economy/coin_group_collect_link.h"
#include "engine/core/time.h"
#include "game/items/carrier_feedback.h"
#include "game/items/mobile_input.h"
#include "game/economy/player_upgrade_booth.h"
#include "game/levels/level.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/pulse.h"
#include "game/skins/skin_manager_link.h"

namespace bistro {

namespace {

template <class Pad>
void ShowPad(Pad* pad, bool shown) {
  // The cast goes sideways from the pad's type to its Component side. A null pad casts to null, so
  // callers may pass a missing pad.
  if (auto* c = dynamic_cast<Component*>(pad)) c->gameObject().SetActive(shown);
}

template <class Pad>
Ref<Pad> PadOn(const Ref<GameObject>& padObject) {
  GameObject* g = padObject.Get();
  return g ? Ref<Pad>(g->GetComponent<Pad>()) : Ref<Pad>();
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* g = object.Get()) g->SetActive(active);
}

}  // namespace

void MainPlayer::Awake() {
  Instance = this;
  if (!player) player = GetComponent<Player>();
  if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
  if (!humanoidAnimationControl) humanoidAnimationControl = GetComponent<HumanoidAnimationControl>();
  // Must follow the lookups above, because SetSkinIndex passes the skin on to the animation
  // control and the carrier.
  SetSkinIndex(ISkinManager::SavedSkinIndex());
}

void MainPlayer::Start() {
  Level* level = Level::CurrentLevel.Get();
  if (level) {
    upgradable = PadOn<MainPlayerUpgradable>(level->mainPlayerUpgradable);
    upgradable2 = PadOn<MainPlayerUpgradable2>(level->mainPlayerUpgradable2);
    tipsUpgradable = PadOn<TipsUpgradable>(level->tipsUpgradable);
  }
  WalkerController* walker = Walker();
  // Must be read before DisableRollerSkates below, which writes startMovementSpeed back to the
  // walker; the default of 0 would stop the character.
  if (walker) startMovementSpeed = walker->movementSpeed;
  if (ABTestManager::GameplayFluidity) {
    startMovementSpeed = kFluidMovementSpeed;
    if (walker) walker->movementSpeed = kFluidMovementSpeed;
  }
  DisableRollerSkates();
  DisableMagnet();
  // InitBooths loads the live pad before UpdateLevelNum reads its step. UpdateLevelNum also has to
  // follow DisableRollerSkates, which would otherwise undo the skates and speed the pad grants.
  InitBooths();
  UpdateLevelNum();
  if (level)
    if (Transform* spawn = level->playerSpawnPos.Get()) SetPlayerSpawn(spawn->position());
}

void MainPlayer::Update() {
  if (CarryPad* pad = LivePad(); pad && pad->GetUpgradeNum() != lvlNum) UpdateLevelNum();
  const Vector3 p = transform().position();
  // Only the height is corrected: (3, -0.2, 5) becomes (3, 0, 5).
  if (p.y < 0) SetPlayerSpawn({p.x, 0, p.z});
  UpdateAdTimer();
}

void MainPlayer::UpdateAdTimer() {
  adTimer += Time::deltaTime;
  if (!ABTestManager::TestingAdFreqMoon || adTimer <= kAdTimerDue) return;
  // The flag is only raised here, never lowered, so it stays up until
  // MyInterstitialCompleteCallback consumes it.
  if (CarrierFeedback::InterstitialShowable()) adConditionsMet = true;
  // Set before asking: the completion may run before the request returns,
  // and what it sets (the timer from 0, no request under way) must stand.
  showingInterstitial = true;
  adTimer = kAdTimerRetry;
  // The callback holds a Ref instead of `this`, because the character may be gone by the time the
  // request completes.
  Ref<MainPlayer> self = this;
  ZendleHelper::ShowUnPausedInterstitial(
      [self] {
        if (MainPlayer* p = self.Get()) p->MyInterstitialCompleteCallback();
      },
      false, kAdTimerInterstitialType);
}

CarryPad* MainPlayer::LivePad() const {
  if (ABTestManager::TestingUpgradePlayerBooth) return upgradable2.Get();
  return upgradable.Get();
}

ISkin* MainPlayer::CurrentSkin() const {
  // A linked loader has the final word, even when it returns no skin; the model is searched only
  // without a loader.
  if (ISkinLoader* loader = skinLoader.Get()) return loader->GetSkin();
  GameObject* m = model.Get();
  return m ? m->GetComponentInChildren<ISkin>(true) : nullptr;
}

// The loader runs first because CurrentSkin reads its result. Skates and magnet are shown by the
// skin object itself, so active ones are switched on again for the new skin.
void MainPlayer::SetSkinIndex(int index) {
  if (ISkinLoader* loader = skinLoader.Get()) loader->LoadSkin(index);
  ISkin* skin = CurrentSkin();
  if (HumanoidAnimationControl* control = humanoidAnimationControl.Get()) control->SetSkin(skin);
  if (Player* carrier = player.Get()) carrier->SetHumanoidAnimationControl();
  UpdateLevelNum();
  if (!skin) return;
  if (rollerSkatesActive) skin->EnableRollerSkates();
  if (magnetActive) skin->EnableMagnet();
}

void MainPlayer::SetPlayerSpawn(const Vector3& pos) {
  if (Rigidbody* rb = rigidBody.Get())
    rb->SetPosition(pos);
  else
    transform().SetPosition(pos);
}

void MainPlayer::InitBooths() {
  // Picks the pad LivePad does not return. The casts give both branches one common type.
  CarryPad* hidden = ABTestManager::TestingUpgradePlayerBooth ? static_cast<CarryPad*>(upgradable.Get())
                                                              : static_cast<CarryPad*>(upgradable2.Get());
  CarryPad* live = LivePad();
  ShowPad(hidden, false);
  if (live) {
    ShowPad(live, true);
    live->Load();
  }
  if (TipsUpgradable* tips = tipsUpgradable.Get()) tips->Load();
}

// Applies the live pad's step and records it in lvlNum, which Update compares with the pad to
// notice a change. Without a live pad nothing changes, lvlNum included.
void MainPlayer::UpdateLevelNum() {
  CarryPad* pad = LivePad();
  if (!pad) return;
  ShowPad(pad, true);
  if (Stack* pile = player ? player->stack.Get() : nullptr) {
    // For example, a pad size of 6 and a booth size of 9 give a capacity of 9.
    const int capacity = std::max(pad->GetStackSize(), PlayerUpgradeBooth::GetStackSize());
    pile->numHigh = capacity;
    pile->maxNumItems = capacity;
  }
  const int level = pad->GetUpgradeNum();
  if (ABTestManager::TestingUpgradePlayerBooth) {
    if (level > 0) {
      EnableRollerSkates();
      // Steps 1 to 3 select skate level 0, step 4 and above level 1. Step 0 never gets here, so it
      // puts no skates on.
      if (ISkin* skin = CurrentSkin()) skin->SetRollerSkateLevel(level > 3 ? 1 : 0);
    }
    // Must come after EnableRollerSkates, which sets the walker to rollerSkateMovementSpeed; the
    // pad's own speed is meant to win.
    if (WalkerController* walker = Walker()) walker->movementSpeed = pad->GetSpeed();
  }
  lvlNum = level;
}

// With adConditionsMet raised, the timer restarts from 0 and the next request is a full 80 s away.
// Otherwise it keeps running from the 70 set at the request, so the next one comes after about 10
// s.
void MainPlayer::MyInterstitialCompleteCallback() {
  if (adConditionsMet) {
    adTimer = 0;
    if (ABTestManager::TestingFlashNoAdsButton)
      if (NoAdsSideButton* button = NoAdsSideButton::Instance.Get()) button->Flash();
    adConditionsMet = false;
  }
  showingInterstitial = false;
}

void MainPlayer::Pulse() {
  GameObject* m = model.Get();
  // The type needs its namespace here, since the method's own name hides it inside the class.
  if (bistro::Pulse* pulse = m ? m->GetComponent<bistro::Pulse>() : nullptr) pulse->SinglePulse();
}

// Hands movement over to a NavMeshAgent, adding one if the object has none. The walker, the input
// and the turning are disabled so that they do not compete with the agent, and this method does
// not turn them back on.
void MainPlayer::WalkToPosition(const Vector3& destination) {
  if (Rigidbody* rb = rigidBody.Get()) rb->isKinematic = false;
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  if (!agent) agent = gameObject().AddComponent<NavMeshAgent>();
  // At 2000 degrees per second a half turn takes 0.09 s.
  agent->angularSpeed = kWalkToAngularSpeed;
  agent->SetEnabled(true);
  agent->SetDestination(destination);
  if (WalkerController* walker = Walker()) walker->SetEnabled(false);
  if (MobileInput* input = GetComponent<MobileInput>()) input->SetEnabled(false);
  for (TurnTowardVelocity* turn : GetComponentsInChildren<TurnTowardVelocity>(true)) turn->SetEnabled(false);
  // With the turning disabled, the model's parent would keep its last angle; easing it to zero
  // lines the model up with the object the agent rotates.
  if (GameObject* m = model.Get())
    if (Transform* pivot = m->transform().parent()) tween::LocalRotate(*pivot, {0, 0, 0}, kTurnBackTime);
}

void MainPlayer::EnableRollerSkates() {
  rollerSkatesActive = true;
  if (ISkin* skin = CurrentSkin()) skin->EnableRollerSkates();
  if (HumanoidAnimationControl* control = humanoidAnimationControl.Get()) control->isSkating = true;
  if (GameObject* m = model.Get()) m->transform().SetLocalPosition({0, kSkateLift, 0});
  if (WalkerController* walker = Walker()) walker->movementSpeed = rollerSkateMovementSpeed;
}

void MainPlayer::DisableRollerSkates() {
  rollerSkatesActive = false;
  if (ISkin* skin = CurrentSkin()) skin->DisableRollerSkates();
  if (HumanoidAnimationControl* control = humanoidAnimationControl.Get()) control->isSkating = false;
  if (GameObject* m = model.Get()) m->transform().SetLocalPosition({0, 0, 0});
  if (WalkerController* walker = Walker()) walker->movementSpeed = startMovementSpeed;
}

void MainPlayer::EnableRollerSkatesForTime(float seconds) {
  EnableRollerSkates();
  // Comes after EnableRollerSkates, which may have called SetRollerSkateLevel on nothing: the
  // timed boost shows level 0 whatever level the skin had.
  if (ISkin* skin = CurrentSkin()) skin->SetRollerSkateLevel(0);
  Invoke("DisableRollerSkates", seconds, &MainPlayer::DisableRollerSkates);
}

void MainPlayer::EnableMagnet() {
  magnetActive = true;
  if (ISkin* skin = CurrentSkin()) skin->EnableMagnet();
  // One sweep over the groups that exist now; a group that appears later is not collected by this
  // call.
  for (ICoinGroupCollect* group : world().FindObjectsOfType<ICoinGroupCollect>())
    if (group->ReachedByMagnet()) group->CollectAllInSeconds(kMagnetCollectSeconds);
}

void MainPlayer::EnableMagnetForTime(float time) {
  EnableMagnet();
  Invoke("DisableMagnet", time, &MainPlayer::DisableMagnet);
}

void MainPlayer::DisableMagnet() {
  magnetActive = false;
  if (ISkin* skin = CurrentSkin()) skin->DisableMagnet();
}

void MainPlayer::EnableDoubleEarnings(float time) {
  // Assigned rather than multiplied, so a second boost during the first still pays 2, not 4.
  coinMultiplier = 2;
  SetActive(coinMultiplierUI, true);
  Invoke("DisableDoubleEarnings", time, &MainPlayer::DisableDoubleEarnings);
}

void MainPlayer::DisableDoubleEarnings() {
  coinMultiplier = 1;
  SetActive(coinMultiplierUI, false);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MainPlayer)
