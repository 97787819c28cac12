/*
 * Treats paying for the exit and opening it as two separate steps. AddCoins lowers amtLeft and
 * calls Unlock whenever nothing is left, even for a payment of 0. Unlock saves the paid state each
 * time but opens the exit only once, and only with enough stars. UnlockByStars relies on that
 * saved state to recognise a pad that was paid before the stars were reached.
 */
#include "game/economy/level_complete_unlock_area.h"

#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/math/easing.h"
#include "engine/store/prefs.h"
#include "engine/tween/tween.h"
#include "game/levels/level.h"
#include "game/levels/level_complete_area.h"
#include "game/levels/star_manager.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/services/global.h"
#include "game/tutorial/tutorial_link.h"
#include "game/tutorial/tutorial_unlock_link.h"
#include "game/tutorial/view_target_link.h"

namespace bistro {

bool LevelCompleteUnlockArea::StarsSuffice() {
  const StarManager* stars = StarManager::Instance.Get();
  return !stars || !stars->showStars || stars->GetLevelStars() >= stars->GetPassLevelStars();
}

void LevelCompleteUnlockArea::Start() {
  UnlockArea::Start();
  const StarManager* stars = StarManager::Instance.Get();
  const int needed = stars ? stars->GetPassLevelStars() : 0;
  if (ui::Text* text = starText.Get()) {
    text->text = std::to_string(needed);
    text->gameObject().SetActive(needed > 0);
  }
}

bool LevelCompleteUnlockArea::AddCoins(int amt, bool useCoins) {
  // Read before the subtraction so that only the payment that finishes the price is counted: with
  // 5 left, paying 5 counts, while a later visit paying 0 starts from 0 left and does not.
  const bool wasPaid = amtLeft <= 0;
  amtLeft -= amt;
  bool paid = false;
  if (amtLeft <= 0) {
    Unlock(true);
    if (useCoins && !wasPaid) Global::AddGameUpgradeOrUnlockTimes();
    UpdateCostText();
    paid = true;
  } else {
    UpdateCostText();
    if (CostCanvas* canvas = costCanvas.Get()) canvas->Pulse();
  }
  Prefs::SetInt(Prefix() + kAmtLeftKey, amtLeft);
  return paid;
}

void LevelCompleteUnlockArea::Unlock(bool scaleIn) {
  // Saved ahead of the star check, because UnlockByStars looks for this key on a pad that was paid
  // too early.
  Prefs::SetInt(Prefix() + kUnlockedKey, 1);
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticMedium();
  if (!StarsSuffice() || opened_) return;
  opened_ = true;
  if (GameObject* visuals = visualRoot.Get()) visuals->SetActive(false);
  SetPadColliders(false);
  GameObject* guarded = unlockedGO.Get();
  if (guarded) guarded->SetActive(true);
  if (scaleIn) {
    if (guarded) {
      // The tween grows the object to scale 1, so it has to start from zero for the growth to be
      // seen.
      guarded->transform().SetLocalScale(math::kZero);
      tween::Scale(guarded->transform(), 1.0f, kScaleInDuration).SetEase(Ease::OutBack);
    }
    if (EffectsManager* effects = EffectsManager::Instance())
      effects->SpawnStreamers(transform().position(), math::kOne, math::kUp);
  }
  if (UpgradeGroup* group = upgradeGroup.Get()) group->Next();
  if (reportToTutorial && ITutorial::Instance.Get())
    if (ITutorialUnlockReport* tutorial = ITutorialUnlockReport::Current()) tutorial->ReportUnlock(*this);
}

void LevelCompleteUnlockArea::UnlockByStars() {
  if (Prefs::GetInt(Prefix() + kUnlockedKey, 0) != 1 || hasTips) return;
  // Set only after the paid check has passed, so calls made before payment do not use up the
  // single camera look.
  hasTips = true;
  if (IViewTarget* view = IViewTarget::Instance.Get()) view->View(&transform(), kViewSeconds);
  if (const Level* level = Level::CurrentLevel.Get())
    if (GameObject* exit = level->levelCompleteArea.Get())
      if (LevelCompleteArea* area = exit->GetComponent<LevelCompleteArea>()) area->OpenDoors();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LevelCompleteUnlockArea)
