/*
 * Turns coins paid on a floor pad into upgrade steps. Load restores currIdx and amtLeft, AddCoins
 * pays amtLeft down, and Upgrade advances currIdx and fetches the next price. Refresh derives the
 * price display and the collider from that state, so a change to currIdx, amtLeft or canUpgrade
 * shows once it runs. Load and Start may come in either order, since both redraw from the same
 * fields.
 */
#include "game/economy/carry_pad.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/kitchen/station_save.h"

namespace bistro {

std::vector<std::string> CarryPad::LevelFileErrors() const {
  std::vector<std::string> errors;
  const std::string where = std::string(TypeName()) + " on " + gameObject().Path() + ": ";
  if (upgradeLevels.empty()) errors.push_back(where + "upgradeLevels is empty");
  for (size_t i = 0; i < upgradeLevels.size(); ++i) {
    const UpgradeLevel* step = upgradeLevels[i].Get();
    if (!step)
      errors.push_back(where + "upgradeLevels[" + std::to_string(i) + "] is missing");
    else if (!step->root.Get())
      errors.push_back(where + "upgradeLevels[" + std::to_string(i) + "] (" + step->gameObject().Path() +
                       ") has no root");
  }
  if (stackUpgrades.empty()) errors.push_back(where + "stackUpgrades is empty");
  if (UsesSpeeds() && speedUpgrades.empty()) errors.push_back(where + "speedUpgrades is empty");
  return errors;
}

void CarryPad::Start() {
  // Every fault is gathered first and reported in one call, with the disarm note on the last
  // message. broken_ stays set, which keeps SetCanUpgrade from arming the pad again.
  if (std::vector<std::string> errors = LevelFileErrors(); !errors.empty()) {
    errors.back() += "; the pad stays disarmed";
    Resources::ReportFatal(errors);
    broken_ = true;
    canUpgrade = false;
  }
  HideAll();
  // A restored currIdx can lie past the list: with 3 steps, a currIdx of 5 still shows step 2.
  if (StepCount() > 0) ShowStep(std::min(StepCount() - 1, currIdx));
  Refresh();
}

void CarryPad::Load() {
  savePrefix = SavePrefixFor();
  if (Prefs::HasKey(savePrefix + kCurrIdxKey)) {
    const int saved = Prefs::GetInt(savePrefix + kCurrIdxKey, currIdx);
    if (saved < 0)
      Log::Warn(std::string(TypeName()) + " on " + gameObject().Path() + ": the saved " + savePrefix + kCurrIdxKey +
                " is " + std::to_string(saved) + "; the pad keeps step " + std::to_string(currIdx));
    else
      currIdx = saved;
  }
  bool restored = false;
  if (Prefs::HasKey(savePrefix + kAmtLeftKey)) {
    // Past the last step the final payment's remainder may be below 0; a pad still asking never is.
    const int saved = Prefs::GetInt(savePrefix + kAmtLeftKey, amtLeft);
    // With 4 steps, a saved -5 is accepted at currIdx 3, where no step is left to buy, and
    // rejected at currIdx 2. A saved 0 counts as restored.
    restored = saved >= 0 || currIdx + 1 >= StepCount();
    if (restored)
      amtLeft = saved;
    else
      Log::Warn(std::string(TypeName()) + " on " + gameObject().Path() + ": the saved " + savePrefix + kAmtLeftKey +
                " is " + std::to_string(saved) + "; the pad asks the next step's price");
  }
  // Without a usable saved remainder, the pad starts at the full cost of the step after currIdx.
  // This relies on currIdx having been restored above.
  if (!restored && currIdx + 1 < StepCount())
    if (const UpgradeLevel* next = upgradeLevels[static_cast<size_t>(currIdx + 1)].Get()) amtLeft = next->cost;
  OnLoaded();
  // Loaded after its own start step: show the restored step now.
  if (started()) {
    HideAll();
    if (StepCount() > 0) ShowStep(std::min(StepCount() - 1, currIdx));
    Refresh();
  }
}

bool CarryPad::ForSale() const {
  // currIdx counts the steps already taken. At level number 2 the pad sells from currIdx 0 and 1,
  // then waits at 2.
  return canUpgrade && !broken_ && currIdx + 1 < StepCount() && currIdx < StationLevelNumber();
}

void CarryPad::Refresh() {
  CostCanvas* canvas = costCanvas.Get();
  if (canvas) canvas->SetLevel(currIdx + 1);
  OnRefresh();
  // The order of the tests matters: disarmed and finished pads hide the display, which leaves the
  // last branch for a step still waiting on the level. The collider is on in the selling branch
  // alone.
  if (!canUpgrade) {
    if (canvas) canvas->Hide();
    SetColliderEnabled(false);
  } else if (ForSale()) {
    if (canvas) {
      canvas->Show();
      canvas->SetCost(amtLeft);
    }
    SetColliderEnabled(true);
  } else if (currIdx + 1 >= StepCount()) {
    if (canvas) canvas->Hide();
    SetColliderEnabled(false);
  } else {
    if (canvas) {
      canvas->Show();
      canvas->SetLockedMessage(LockedMessage());
    }
    SetColliderEnabled(false);
  }
}

bool CarryPad::AddCoins(int amt, bool /*useCoins*/) {
  // Only a step for sale takes coins: a pad waiting for a later level, or one
  // past its last step, refuses them (whatever reaches it, a pour or a video).
  if (!HasUpgrade() || !ForSale()) return false;
  // Paying 50 when 30 is left gives -20 and takes the step. If another step follows, Upgrade
  // replaces the -20 with that step's cost; after the last step the -20 remains.
  amtLeft -= amt;
  bool upgraded = false;
  if (amtLeft <= 0) {
    Upgrade();
    upgraded = true;
  } else if (CostCanvas* canvas = costCanvas.Get()) {
    canvas->SetCost(amtLeft);
  }
  // Saved after Upgrade has run, so the stored amount belongs to the step now being asked for and
  // not to the one just paid. The result is true when this payment took a step.
  Prefs::SetInt(savePrefix + kAmtLeftKey, amtLeft);
  return upgraded;
}

void CarryPad::Upgrade() {
  ++currIdx;
  if (currIdx >= 0 && currIdx < StepCount()) {
    HideAll();
    ShowStep(currIdx);
    // The new price has to be in amtLeft before Refresh, which copies it to the display. On the
    // last step there is no next price and amtLeft is left alone.
    if (currIdx + 1 < StepCount())
      if (const UpgradeLevel* next = upgradeLevels[static_cast<size_t>(currIdx + 1)].Get()) amtLeft = next->cost;
    Refresh();
  }
  // currIdx is stored before OnUpgraded, so a hook that reads the saved step finds the new one.
  // AddCoins stores amtLeft after this returns.
  Prefs::SetInt(savePrefix + kCurrIdxKey, currIdx);
  OnUpgraded();
}

void CarryPad::EnterArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->EnterArea();
}

void CarryPad::LeaveArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->LeaveArea();
}

UpgradeLevel* CarryPad::GetCurrent() const {
  if (upgradeLevels.empty()) return nullptr;
  // The empty check above must come first, because the clamp needs an upper bound of at least 0.
  return upgradeLevels[static_cast<size_t>(std::clamp(currIdx, 0, StepCount() - 1))].Get();
}

void CarryPad::SetCanUpgrade(bool value) {
  canUpgrade = value && !broken_;
  Refresh();
}

void CarryPad::HideAll() {
  for (const Ref<UpgradeLevel>& ref : upgradeLevels)
    if (UpgradeLevel* step = ref.Get())
      if (GameObject* root = step->root.Get()) root->SetActive(false);
}

void CarryPad::ShowAll() {
  for (const Ref<UpgradeLevel>& ref : upgradeLevels)
    if (UpgradeLevel* step = ref.Get())
      if (GameObject* root = step->root.Get()) root->SetActive(true);
}

// Turns on one root and leaves the others as they are, so callers run HideAll first to have a
// single step visible.
void CarryPad::ShowStep(int idx) {
  if (idx < 0 || idx >= StepCount()) return;
  if (UpgradeLevel* step = upgradeLevels[static_cast<size_t>(idx)].Get())
    if (GameObject* root = step->root.Get()) root->SetActive(true);
}

void CarryPad::SetColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

// Steps beyond the end of the list reuse its last entry: with capacities 5, 8 and 12, idx 4 gives
// 12. SpeedAt follows the same rule.
int CarryPad::StackAt(int idx) const {
  if (stackUpgrades.empty()) return kFallbackStackSize;
  return stackUpgrades[static_cast<size_t>(std::clamp(idx, 0, static_cast<int>(stackUpgrades.size()) - 1))];
}

float CarryPad::SpeedAt(int idx) const {
  if (speedUpgrades.empty()) return kFallbackSpeed;
  return speedUpgrades[static_cast<size_t>(std::clamp(idx, 0, static_cast<int>(speedUpgrades.size()) - 1))];
}

int CarryPad::GetStackSize() const { return StackAt(currIdx); }
float CarryPad::GetSpeed() const { return SpeedAt(currIdx); }

}  // namespace bistro
