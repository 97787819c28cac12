/*
 * Moves a station through an ordered list of forms, one paid or free step at a time, keeping one
 * form's root visible. Start checks the levels, fixes the cap and prices, restores progress and
 * then shows the matching form. Payments enter through AddCoins, which calls Upgrade once amtLeft
 * reaches 0; Upgrade swaps the forms, loads the next price and saves. Refresh derives the display
 * and the collider from currIdx, amtLeft, canUpgrade and the cap, so it has to run after a change
 * to them.
 */
#include "game/economy/upgradable.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/assets/resources.h"
#include "engine/core/countdown.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/economy/cost_info.h"
#include "game/economy/idle_booth_link.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/station_save.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/presentation/pulse.h"
#include "game/services/global.h"
#include "game/staff/waiter.h"
#include "game/tutorial/tutorial_step_link.h"

namespace bistro {
namespace {

// A form put away for good takes its items with it: the next form restores the station's
// saved piles, so whatever the old one held would lie hidden for the rest of the run.
void DropItemsOf(GameObject& form) {
  World& world = form.world();
  // Piles are emptied first so that no Stack still counts an item about to be destroyed; the sweep
  // after it takes items that lie under the form outside a pile. Inactive objects are included
  // because the form is already hidden by now.
  for (Stack* pile : form.GetComponentsInChildren<Stack>(true))
    while (pile->Count() > 0)
      if (StackItem* item = pile->RemoveTopItem()) world.Destroy(&item->gameObject());
  for (StackItem* item : form.GetComponentsInChildren<StackItem>(true)) world.Destroy(&item->gameObject());
}

}  // namespace

void Upgradable::Awake() {
  // Entries are paired by index. With both lists empty, or with lengths that differ, cookerDatas
  // stays as it was. This has to be done before Start, where AssignCookedItems reads the result.
  if (!cookerDataNames.empty() || !cookerDataObjs.empty()) {
    if (cookerDataNames.size() != cookerDataObjs.size()) {
      Resources::ReportFatal({"Upgradable on " + gameObject().Path() + ": cookerDataNames has " +
                              std::to_string(cookerDataNames.size()) + " entries but cookerDataObjs has " +
                              std::to_string(cookerDataObjs.size()) + "; the cookers keep their dishes"});
    } else {
      cookerDatas.clear();
      for (size_t i = 0; i < cookerDataNames.size(); ++i) cookerDatas.push_back({cookerDataNames[i], cookerDataObjs[i]});
    }
  }
}

void Upgradable::OnEnable() { enableTime = Time::timeAsDouble; }

// Collects every fault instead of stopping at the first, and changes nothing, so it can be called
// before Start.
std::vector<std::string> Upgradable::LevelFileErrors() const {
  std::vector<std::string> errors;
  const std::string where = "Upgradable on " + gameObject().Path() + ": ";
  if (upgradeLevels.empty()) errors.push_back(where + "upgradeLevels is empty");
  for (size_t i = 0; i < upgradeLevels.size(); ++i) {
    const UpgradeLevel* lvl = upgradeLevels[i].Get();
    if (!lvl)
      errors.push_back(where + "upgradeLevels[" + std::to_string(i) + "] is missing");
    else if (!lvl->root.Get())
      errors.push_back(where + "upgradeLevels[" + std::to_string(i) + "] (" + lvl->gameObject().Path() +
                       ") has no root");
  }
  return errors;
}

bool Upgradable::CheckLevels() {
  std::vector<std::string> errors = LevelFileErrors();
  if (errors.empty()) return true;
  // The list is not empty here, so back() is valid; the consequence is added once, to the last
  // message.
  errors.back() += "; the pad stays disarmed";
  Resources::ReportFatal(errors);
  return false;
}

void Upgradable::Start() {
  // Set first, because LoadCosts already calls Refresh, which reads broken_ through HasUpgrade.
  broken_ = !CheckLevels();
  // With a pad cap of 5, level 3 keeps 5 while level 7 raises it to 7.
  maxUpgradeLevel = CapForLevel(StationLevelNumber(), maxUpgradeLevel);
  AssignCookedItems();
  // Prices must be in place before Load, which takes the next level's cost when no usable
  // remainder is saved.
  LoadCosts();
  Load();
  HideAll();
  if (broken_) {
    canUpgrade = false;
  } else {
    // A saved index beyond the list shows the last form: index 7 with 4 levels shows form 3, while
    // currIdx itself stays 7.
    ShowLevel(std::min(LevelCount() - 1, std::max(0, currIdx)));
  }
  Refresh();
}

void Upgradable::AssignCookedItems() {
  const std::string& padName = gameObject().name;
  for (const CookerDatas& data : cookerDatas) {
    // A substring match, and the first hit ends the search even if its obj is unset, so the order
    // of entries matters: "Cake" placed before "CakeBig" also claims a pad named "CakeBig1".
    if (padName.find(data.name) == std::string::npos) continue;
    GameObject* dish = data.obj.Get();
    if (!dish) {
      Resources::ReportFatal({"Upgradable on " + gameObject().Path() + ": the cookerDatas entry \"" + data.name +
                              "\" has no obj; the cookers keep their dishes"});
      return;
    }
    // Inactive cookers are included, so forms that are not on show get the dish too.
    for (Cooker* c : GetComponentsInChildren<Cooker>(true)) c->SetCookedItemPrefab(dish);
    return;
  }
}

// The first kind found decides, so a pad with both a cooker and a waiter beneath it takes cooker
// prices. The booth alone is looked for among the parents. If nothing matches, the levels keep
// their scene costs.
void Upgradable::LoadCosts() {
  if (GetComponentInChildren<Cooker>(true))
    SetCosts(CostInfo::cookerUpgradePrices);
  else if (GetComponentInChildren<Unloader>(true))
    SetCosts(CostInfo::unloaderUpgradePrices);
  else if (GetComponentInChildren<Waiter>(true))
    SetCosts(CostInfo::waiterUpgradePrices);
  else if (GetComponentInChildren<Truck>(true))
    SetCosts(CostInfo::truckUpgradePrices);
  else if (GetComponentInChildren<DrinkMachine>(true))
    SetCosts(CostInfo::drinkUpgradePrices);
  else if (GetComponentInParent<IIdleBooth>(true))
    SetCosts(CostInfo::idleBoothUpgrade);
  else
    return;
  Refresh();
}

void Upgradable::SetCosts(std::span<const int> costs) {
  if (costs.empty()) return;
  // Prices {100, 200} over three levels give 100, 200, 200. A pad at currIdx 0 first charges the
  // cost at index 1, since a level's cost is the price of reaching it.
  for (size_t i = 0; i < upgradeLevels.size(); ++i)
    if (UpgradeLevel* lvl = upgradeLevels[i].Get()) lvl->cost = CostInfo::PriceAt(costs, static_cast<int>(i));
}

void Upgradable::Load() {
  if (!customSavePrefix) savePrefix = LevelSavePrefix(gameObject());
  if (Prefs::HasKey(savePrefix + kCurrIdxKey)) {
    currIdx = Prefs::GetInt(savePrefix + kCurrIdxKey, currIdx);
    if (currIdx < 0) {
      Log::Warn("Upgradable on " + gameObject().Path() + ": the saved " + savePrefix + kCurrIdxKey + " is " +
                std::to_string(currIdx) + "; read as 0");
      currIdx = 0;
    }
  }
  bool restored = false;
  if (Prefs::HasKey(savePrefix + kAmtLeftKey)) {
    // Past the last level the final payment's remainder may be below 0; a pad still asking never is.
    const int saved = Prefs::GetInt(savePrefix + kAmtLeftKey, amtLeft);
    // With 4 levels, a saved -5 is kept at currIdx 3, where nothing is left to buy, but refused at
    // currIdx 1, where the pad asks the cost of level 2 instead.
    restored = saved >= 0 || currIdx + 1 >= LevelCount();
    if (restored) {
      amtLeft = saved;
      if (showDebug && amtLeft == 0) amtLeft = 1;
    } else {
      Log::Warn("Upgradable on " + gameObject().Path() + ": the saved " + savePrefix + kAmtLeftKey + " is " +
                std::to_string(saved) + "; the pad asks the next level's price");
    }
  }
  if (!restored && currIdx + 1 >= 0 && currIdx + 1 < LevelCount()) {
    if (const UpgradeLevel* next = upgradeLevels[static_cast<size_t>(currIdx + 1)].Get()) amtLeft = next->cost;
  }
}

void Upgradable::Refresh() {
  CostCanvas* canvas = costCanvas.Get();
  if (canvas) canvas->SetLevel(currIdx + 1);
  // The checks run from strongest to weakest: a disarmed pad hides its display even when it is
  // maxed, and a price appears only when both earlier cases are ruled out.
  if (!canUpgrade) {
    if (canvas) canvas->Hide();
    SetColliderEnabled(false);
    return;
  }
  if (!HasUpgrade()) {
    if (canvas) {
      canvas->gameObject().SetActive(true);
      canvas->SetLockedMessage(kMaxedMessage);
    }
    SetColliderEnabled(false);
    return;
  }
  if (canvas) {
    canvas->Show();
    canvas->SetCost(amtLeft);
  }
  SetColliderEnabled(true);
}

// Being maxed is not tested directly: Refresh switches the collider off in that case. A pad
// without a collider is never armed.
bool Upgradable::IsArmed() const {
  const Collider* c = GetComponent<Collider>();
  return canUpgrade && gameObject().activeInHierarchy() && c && c->enabled();
}

void Upgradable::SetColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

// Both the list and the cap limit the next index. With 6 levels and a cap of 5, currIdx 4 may
// still advance (5 < 6 and 5 >= 5), but currIdx 5 may not.
bool Upgradable::HasUpgrade() const {
  return !broken_ && currIdx + 1 < LevelCount() && maxUpgradeLevel >= currIdx + 1;
}

UpgradeLevel* Upgradable::GetCurrent() const {
  // Must precede the clamp, since std::clamp is undefined when its upper bound, here -1, is below
  // the lower one.
  if (upgradeLevels.empty()) return nullptr;
  return upgradeLevels[static_cast<size_t>(std::clamp(currIdx, 0, LevelCount() - 1))].Get();
}

const GameObject* Upgradable::GetCurrentRoot() const {
  const UpgradeLevel* lvl = GetCurrent();
  return lvl ? lvl->root.Get() : nullptr;
}

void Upgradable::HideAll() {
  for (const Ref<UpgradeLevel>& ref : upgradeLevels)
    if (UpgradeLevel* lvl = ref.Get())
      if (GameObject* root = lvl->root.Get()) root->SetActive(false);
}

void Upgradable::ShowAll() {
  for (const Ref<UpgradeLevel>& ref : upgradeLevels)
    if (UpgradeLevel* lvl = ref.Get())
      if (GameObject* root = lvl->root.Get()) root->SetActive(true);
}

void Upgradable::ShowLevel(int idx) {
  if (idx < 0 || idx >= LevelCount()) return;
  if (UpgradeLevel* lvl = upgradeLevels[static_cast<size_t>(idx)].Get())
    if (GameObject* root = lvl->root.Get()) root->SetActive(true);
}

// Passing true does not by itself make the pad payable; Refresh still keeps the collider off when
// HasUpgrade is false.
void Upgradable::SetCanUpgrade(bool value) {
  canUpgrade = value;
  Refresh();
}

void Upgradable::SetCustomSavePrefix(const std::string& custom) {
  if (started())
    Log::Warn("Upgradable on " + gameObject().Path() + ": SetCustomSavePrefix(\"" + custom +
              "\") after the start step; the keys already read stay under \"" + savePrefix + "\"");
  // After Start the new prefix applies to later writes, but nothing is read again under it.
  savePrefix = custom;
  customSavePrefix = true;
}

void Upgradable::Clear() {
  // Rebuilt here because Clear may run before Load has set the prefix. The fields in memory are
  // left alone.
  if (!customSavePrefix) savePrefix = LevelSavePrefix(gameObject());
  Prefs::DeleteKey(savePrefix + kCurrIdxKey);
  Prefs::DeleteKey(savePrefix + kAmtLeftKey);
}

bool Upgradable::CanTrigger() {
  // More than the delay: the frame that reaches it exactly still refuses.
  return Time::timeAsDouble - enableTime > kRetriggerDelay + countdown::kSlack;
}

void Upgradable::EnterArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->EnterArea();
}

void Upgradable::LeaveArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->LeaveArea();
}

bool Upgradable::AddCoins(int amt, bool useCoins) {
  // A pad with nothing left to sell refuses the payment before amtLeft is touched.
  if (!HasUpgrade()) return false;
  amtLeft -= amt;
  bool upgraded = false;
  if (amtLeft <= 0) {
    Upgrade(!useCoins);
    upgraded = true;
  } else if (CostCanvas* canvas = costCanvas.Get()) {
    canvas->SetCost(amtLeft);
    canvas->Pulse();
  }
  // Saved after Upgrade, which may have replaced amtLeft. With 30 left and 40 paid, the -10 gives
  // way to the next price, say 200, and 200 is saved; on reaching the last level the -10 stays.
  Prefs::SetInt(savePrefix + kAmtLeftKey, amtLeft);
  return upgraded;
}

void Upgradable::Upgrade(bool boosterUpgrade) {
  // The old form has to be looked up before currIdx moves on, because GetCurrent depends on it.
  const UpgradeLevel* before = LevelCount() > 0 ? GetCurrent() : nullptr;
  GameObject* retired = before ? before->root.Get() : nullptr;
  ++currIdx;
  enableTime = Time::timeAsDouble;
  if (currIdx >= 0 && currIdx < LevelCount()) {
    HideAll();
    ShowLevel(currIdx);
    // If two neighbouring levels share a root, ShowLevel has just switched it on again, and its
    // items must stay.
    if (retired && !retired->activeSelf()) DropItemsOf(*retired);
    if (currIdx + 1 < LevelCount())
      if (const UpgradeLevel* next = upgradeLevels[static_cast<size_t>(currIdx + 1)].Get()) amtLeft = next->cost;
    // Comes after the new price is set, so the display shows it and the collider goes off when the
    // last step is reached.
    Refresh();
    if (ITutorialSteps* tutorial = ITutorialSteps::Current(); tutorial && tutorial->TutIdx() == kTutorialUpgradeStep)
      tutorial->Next();
  }
  Prefs::SetInt(savePrefix + kCurrIdxKey, currIdx);
  // A level given for free (video, booster) pays nothing, so no payment saves the new price.
  Prefs::SetInt(savePrefix + kAmtLeftKey, amtLeft);
  if (EffectsManager* effects = EffectsManager::Instance())
    effects->SpawnStreamers(transform().position(), {1, 1, 1}, {0, 1, 0});
  if (Pulse* pulse = GetComponent<Pulse>()) pulse->SinglePulse();
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticMedium();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayUnlockSound();
  ZendleHelper::ShowUnPausedInterstitial([] {}, false, kAdPlacement);
  if (!boosterUpgrade) Global::AddGameUpgradeOrUnlockTimes();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Upgradable)
