/*
 * Runs a pad that sells tip increases for watching a video instead of for coins. Load restores the
 * step, Update polls periodically whether an ad is ready, and Refresh turns that, the step and the
 * level number into one of three pad states. Entering the pad opens the shared tips panel with a
 * callback to Upgrade, which checks the limits again, advances the step and saves it.
 */
#include "game/economy/tips_upgradable.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/kitchen/station_save.h"

namespace bistro {

int TipsUpgradable::RaiseTip(int tip, int steps) {
  if (steps <= 0) return tip;
  // In whole numbers: 1 + 0.2 x steps is (5 + steps) / 5, truncated toward zero.
  return static_cast<int>(static_cast<long long>(tip) * (5 + steps) / 5);
}

std::string TipsUpgradable::NextBonusText(int steps) {
  // Announces the total bonus after the next purchase, hence one step more than those already
  // bought.
  return "小费+" + std::to_string(kPercentPerStep * steps + kPercentPerStep) + "%";
}

void TipsUpgradable::Load() {
  savePrefix = gameObject().name;
  canTrigger = true;
  const int saved = Prefs::GetInt(savePrefix + kCurrIdxKey, 0);
  if (saved < 0) {
    Log::Warn("TipsUpgradable on " + gameObject().Path() + ": the saved " + savePrefix + kCurrIdxKey + " is " +
              std::to_string(saved) + "; read as 0");
    currIdx = 0;
  } else {
    currIdx = saved;
  }
  if (currIdx < upgradeCounts)
    if (ui::Text* text = descText.Get()) text->text = NextBonusText(currIdx);
  if (CostCanvas* canvas = costCanvas.Get()) canvas->SetLevel(currIdx);
  // Before Start has run, the refresh is left to Start.
  if (started()) Refresh();
}

void TipsUpgradable::Start() { Refresh(); }

void TipsUpgradable::Update() {
  // Unscaled time keeps the polling going while the game's time scale is 0.
  checkHasVideoTimes += Time::unscaledDeltaTime;
  if (checkHasVideoTimes < kVideoCheckSeconds) return;
  canUpgrade = SDKManager::IsAdReady(kPlacement);
  Refresh();
  checkHasVideoTimes = 0;
}

bool TipsUpgradable::ForSale() const {
  // The cap grows with the level number: on level 3 the pad stops selling at 3 x kStepsPerLevel
  // steps.
  return canUpgrade && HasUpgrade() && currIdx < kStepsPerLevel * StationLevelNumber();
}

void TipsUpgradable::Refresh() {
  CostCanvas* canvas = costCanvas.Get();
  if (canvas) canvas->SetLevel(currIdx + 1);
  if (ForSale()) {
    if (canvas) canvas->ShowAd();
    SetMarker(true);
    SetColliderEnabled(true);
  } else if (canUpgrade && HasUpgrade()) {
    // An ad is ready but this level's cap is reached: the pad stays visible with its message,
    // while the disabled collider keeps it from being entered.
    if (canvas) canvas->SetAdLockedMessage(kLockedMessage);
    SetMarker(true);
    SetColliderEnabled(false);
  } else {
    if (canvas) canvas->Hide();
    SetMarker(false);
    SetColliderEnabled(false);
  }
}

void TipsUpgradable::SetCanUpgrade(bool value) {
  // Applies at once, but the next poll in Update replaces it with the ad's readiness.
  canUpgrade = value;
  Refresh();
}

void TipsUpgradable::EnterArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->EnterArea();
  ShowUI();
}

void TipsUpgradable::LeaveArea() {
  if (CostCanvas* canvas = costCanvas.Get()) canvas->LeaveArea();
  HideUI();
}

void TipsUpgradable::ShowUI() {
  UpgradeTipsCanvas* panel = UpgradeTipsCanvas::Instance.Get();
  if (!panel) return;
  Ref<TipsUpgradable> self(this);
  panel->ShowUI(
      [self] {
        if (TipsUpgradable* pad = self.Get()) pad->Upgrade();
      },
      currIdx);
}

void TipsUpgradable::HideUI() {
  if (UpgradeTipsCanvas* panel = UpgradeTipsCanvas::Instance.Get()) panel->HideUI();
}

void TipsUpgradable::Upgrade() {
  // Checked again because the callback runs some time after the offer opened. Ad readiness is left
  // out, so a reward is not lost when no further ad is ready.
  if (!HasUpgrade() || currIdx >= kStepsPerLevel * StationLevelNumber()) {
    Log::Warn("TipsUpgradable on " + gameObject().Path() + ": a tips step past step " + std::to_string(currIdx) +
              " is not open on this level; the reward is not applied");
    return;
  }
  // Covers an upgrade that arrives before Load has set the prefix; without it the step would be
  // saved under a key lacking the object's name.
  if (savePrefix.empty()) savePrefix = gameObject().name;
  ++currIdx;
  // Needs the new step: if it reached the cap, this switches the collider off.
  Refresh();
  Prefs::SetInt(savePrefix + kCurrIdxKey, currIdx);
  if (CostCanvas* canvas = costCanvas.Get()) canvas->SetLevel(currIdx);
  if (ui::Text* text = descText.Get()) text->text = NextBonusText(currIdx);
}

void TipsUpgradable::SetMarker(bool shown) {
  if (ThesholdScaler* marker = thesholdScaler.Get()) marker->gameObject().SetActive(shown);
}

void TipsUpgradable::SetColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::TipsUpgradable)
