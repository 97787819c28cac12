/*
 * Sells one hidden object for coins and remembers the sale between runs. At start the object is
 * hidden, the price is settled and the saved state is applied on top; afterwards payments lower
 * amtLeft until Unlock reveals the object. A restored pad goes through the same Unlock, told apart
 * by scaleIn. The shared latch is opened_: once it is set, the pad cannot be armed again and a
 * remainder below 0 becomes acceptable.
 */
#include "game/economy/unlock_area.h"

#include <initializer_list>
#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/easing.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/tween/tween.h"
#include "game/economy/cost_info.h"
#include "game/economy/locked_ghost.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/station_save.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/services/global.h"
#include "game/staff/unloader_helper_link.h"
#include "game/staff/waiter.h"
#include "game/staff/waiter_helper_link.h"
#include "game/tutorial/tutorial_unlock_link.h"

namespace bistro {

std::string UnlockArea::BuildSavePrefix() const { return LevelSavePrefix(gameObject()); }

// Builds the prefix on first use, so payments, unlocks and Clear find their keys even before Start
// has run.
const std::string& UnlockArea::Prefix() {
  if (savePrefix.empty()) savePrefix = BuildSavePrefix();
  return savePrefix;
}

void UnlockArea::Start() {
  savePrefix = BuildSavePrefix();
  for (auto [missing, field] : {std::pair{!costCanvas.Get(), "costCanvas"}, {!unlockedGO.Get(), "unlockedGO"}})
    if (missing) Log::Error("UnlockArea on " + gameObject().Path() + ": field " + field + " is not set");
  // Hiding and ghost building come before Load, because a restored unlock shows the guarded object
  // again and destroys the ghost.
  if (GameObject* guarded = unlockedGO.Get()) {
    guarded->SetActive(false);
    if (!ghost_.Get() && WantsLockedGhost(*guarded)) ghost_ = BuildLockedGhost(*guarded);
  }
  if (GameObject* visuals = visualRoot.Get()) visuals->SetActive(true);
  // The order matters: LoadCosts may replace the scene price, amtLeft then starts at the full
  // price, and Load comes last so that a saved remainder wins. With a price of 100 and a saved 70,
  // the pad asks 70.
  LoadCosts();
  amtLeft = cost;
  Load();
  UpdateCostText();
  if (CostCanvas* canvas = costCanvas.Get()) canvas->SetUnlock();
}

void UnlockArea::LoadCosts() {
  const GameObject& pad = gameObject();
  int price = -1;
  if (pad.GetComponentInChildren<Cooker>(true))
    price = CostInfo::cookerUnlockPrice;
  else if (pad.GetComponentInChildren<Unloader>(true))
    price = CostInfo::unloaderUnlockPrice;
  else if (pad.GetComponentInChildren<Waiter>(true))
    price = CostInfo::waiterUnlockPrice;
  else if (pad.GetComponentInChildren<Truck>(true))
    price = CostInfo::truckUnlockPrice;
  else if (pad.GetComponentInChildren<DrinkMachine>(true))
    price = CostInfo::drinkUnlockPrice;
  // -1 means that no station kind matched, so a table price of 0 still counts as a price.
  if (price >= 0) SetCost(price);
}

void UnlockArea::Load() {
  const std::string& prefix = Prefix();
  // The unlock is replayed before the remainder is read, because IsOpened decides below whether a
  // negative value is accepted.
  if (Prefs::HasKey(prefix + kUnlockedKey) && Prefs::GetInt(prefix + kUnlockedKey) == 1) Unlock(false);
  if (Prefs::HasKey(prefix + kAmtLeftKey)) {
    // An opened pad may keep what an overpayment left below 0; one still asking never does.
    const int saved = Prefs::GetInt(prefix + kAmtLeftKey);
    if (saved >= 0 || IsOpened())
      amtLeft = saved;
    else
      Log::Warn("UnlockArea on " + gameObject().Path() + ": the saved " + prefix + kAmtLeftKey + " is " +
                std::to_string(saved) + "; the pad asks its price");
  }
}

// With 50 left, a payment of 20 leaves 30 and only updates the display; a further 40 gives -10,
// which unlocks the pad and is saved as it stands.
bool UnlockArea::AddCoins(int amt, bool useCoins) {
  amtLeft -= amt;
  bool unlocked = false;
  if (amtLeft <= 0) {
    Unlock(true);
    if (useCoins) Global::AddGameUpgradeOrUnlockTimes();
    unlocked = true;
  } else {
    UpdateCostText();
    if (CostCanvas* canvas = costCanvas.Get()) canvas->Pulse();
  }
  Prefs::SetInt(Prefix() + kAmtLeftKey, amtLeft);
  return unlocked;
}

void UnlockArea::Unlock(bool scaleIn) {
  Prefs::SetInt(Prefix() + kUnlockedKey, 1);
  // Set before the guarded object is activated, so a SetCanUnlock(true) triggered by that
  // activation is already refused.
  opened_ = true;
  if (GameObject* visuals = visualRoot.Get()) visuals->SetActive(false);
  SetPadColliders(false);
  if (GameObject* ghost = ghost_.Get()) {
    ghost->SetActive(false);
    world().Destroy(ghost);
  }
  ghost_ = nullptr;
  GameObject* guarded = unlockedGO.Get();
  if (guarded) guarded->SetActive(true);

  if (scaleIn) {
    if (guarded) {
      // A newly bought cooker starts empty; a restored one keeps its saved piles.
      for (Cooker* cooker : guarded->GetComponentsInChildren<Cooker>()) cooker->Clear();
      // Grows from nothing to a uniform scale of 1, so a different scale set in the scene is not
      // kept.
      guarded->transform().SetLocalScale(math::kZero);
      tween::Scale(guarded->transform(), 1.0f, kScaleInDuration).SetEase(Ease::OutBack);
    }
    if (EffectsManager* effects = EffectsManager::Instance())
      effects->SpawnStreamers(transform().position(), math::kOne, math::kUp);
  }
  if (UpgradeGroup* group = upgradeGroup.Get()) group->Next();
  if (reportToTutorial && ITutorial::Instance.Get())
    if (ITutorialUnlockReport* tutorial = ITutorialUnlockReport::Current()) tutorial->ReportUnlock(*this);
  ZendleHelper::ShowUnPausedInterstitial([] {}, false, kInterstitialType);
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticMedium();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayUnlockSound();

  if (ABTestManager::TestingNewOnboarding && guarded) {
    IWaiterHelper* waiterHint = IWaiterHelper::Instance.Get();
    IUnloaderHelper* unloaderHint = IUnloaderHelper::Instance.Get();
    if (guarded->GetComponentInChildren<Waiter>() && waiterHint)
      waiterHint->ReportUnlock();
    else if (guarded->GetComponentInChildren<Unloader>() && unloaderHint)
      unloaderHint->ReportUnlock();
  }
}

void UnlockArea::EnterArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->EnterArea();
}

void UnlockArea::LeaveArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->LeaveArea();
}

// Resets the remainder too, so a call after Load discards what was paid: with 70 of 100 left,
// SetCost(100) asks 100 again.
void UnlockArea::SetCost(int c) {
  cost = c;
  amtLeft = c;
  UpdateCostText();
}

void UnlockArea::UpdateCostText() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->SetCost(amtLeft);
}

void UnlockArea::SetCanUnlock(bool value) {
  // An enabler inside another pad's object may re-arm this pad after it has
  // restored its own unlock (the order of starts follows the level file): an
  // opened pad must not show a price or take coins again.
  if (value && opened_) return;
  if (CostCanvas* canvas = costCanvas.Get()) canvas->gameObject().SetActive(value);
  SetPadColliders(value);
}

bool UnlockArea::IsArmed() const {
  if (opened_ || !gameObject().activeInHierarchy()) return false;
  for (const Collider* c : gameObject().GetComponents<Collider>())
    if (c->enabled()) return true;
  return false;
}

// Switches only colliders on the pad's own object; those of its children keep their state.
void UnlockArea::SetPadColliders(bool enabled) {
  for (Collider* c : gameObject().GetComponents<Collider>()) c->SetEnabled(enabled);
}

// Only the saved keys go. opened_ and amtLeft keep their values, and a later payment in the same
// run writes amtLeft again.
void UnlockArea::Clear() {
  const std::string& prefix = Prefix();
  Prefs::DeleteKey(prefix + kUnlockedKey);
  Prefs::DeleteKey(prefix + kAmtLeftKey);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UnlockArea)
