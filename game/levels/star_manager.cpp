/*
 * Holds the points and stars of the level being played and passes changes on to the bar, the saved
 * values and the exit. Refresh must find a loaded level before it takes over that level's number
 * and saved points; from then on AddPoints and ReducePoints each change the total, redraw and save
 * in one go. The static helpers work from a point count alone, so stars, floor and reward ratio
 * come from the same three thresholds. AddStarToProgress keeps a separate count under its own key,
 * but draws it on the same bar.
 */
#include "game/levels/star_manager.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/levels/level.h"
#include "game/levels/level_complete_area.h"
#include "game/levels/level_manager.h"
#include "game/monetization/ab_test_manager.h"
#include "game/presentation/haptic_manager.h"

namespace bistro {

int StarManager::StarsFor(int points) {
  if (points >= kStar3Points) return 3;
  if (points >= kStar2Points) return 2;
  if (points >= kStar1Points) return 1;
  return 0;
}

// Has to test the same thresholds as StarsFor, because RewardRatioFor compares the two results.
int StarManager::FloorFor(int points) {
  if (points >= kStar3Points) return kStar3Points;
  if (points >= kStar2Points) return kStar2Points;
  if (points >= kStar1Points) return kStar1Points;
  return 0;
}

float StarManager::RewardRatioFor(int points) {
  // On a threshold the whole stars; between two, half a star more than the lower.
  if (points <= 0) return 0;
  const int stars = StarsFor(points);
  // 9 points give 0.5, 10 give 1.0, 30 give 2.5 and 50 give 3.0.
  return points == FloorFor(points) ? static_cast<float>(stars) : static_cast<float>(stars) + 0.5f;
}

// Level 4 asks for two stars, which means 25 points; level 10 is the first to ask for three.
int StarManager::PassStarsFor(int level) {
  if (level < 1) return 0;
  if (level <= 3) return 1;
  if (level <= 9) return 2;
  return 3;
}

// A level with nothing saved reads as 0 points and so 0 stars.
int StarManager::SavedStarsOf(int level) { return StarsFor(Prefs::GetInt(PointsKey(level), 0)); }

int StarManager::GetPassLevelStars() const { return PassStarsFor(LevelNumber()); }

int StarManager::LevelNumber() const {
  // Still -1 until Refresh has found a loaded level; until then the live manager answers, then the
  // saved number.
  if (level_ >= 0) return level_;
  if (const LevelManager* manager = LevelManager::Instance.Get()) return manager->levelNumber;
  return Prefs::GetInt(LevelManager::kLevelNumberKey, 0);
}

void StarManager::Awake() {
  if (StarManager* live = Instance.Get(); live && live != this) return;
  Instance = this;
}

void StarManager::OnDestroy() {
  // A second manager never took the slot in Awake, so its end must not clear the live one.
  if (Instance.Get() == this) Instance = nullptr;
}

void StarManager::Start() {
  // Replaces whatever value the scene stored, and has to come before Refresh, which reads it.
  showStars = ABTestManager::TestingStars;
  Refresh();
}

void StarManager::Refresh() {
  ProgressBar* bar = progressBar.Get();
  if (!showStars) {
    if (bar) bar->gameObject().SetActive(false);
    return;
  }
  const LevelManager* manager = LevelManager::Instance.Get();
  if (!manager || !manager->currLevel.Get()) return;
  const int n = level_ = manager->levelNumber;
  currentLevelStars = std::max(0, Prefs::GetInt(StarsKey(n), 0));
  // A stored value outside the bar is held inside it: the bar is never past full nor below empty.
  curLevelPoints = std::clamp(Prefs::GetInt(PointsKey(n), 0), 0, std::max(0, totalLevelPoints));
  if (bar) {
    bar->gameObject().SetActive(true);
    bar->SetPercent(0);
  }
  levelStars = manager->currLevel->levelStars;
  ShowPoints();
  // The floor is worked out again from the loaded points: 30 saved points bring back a floor of
  // 25.
  SetPointsLevel();
}

void StarManager::ShowPoints() {
  if (ProgressBar* bar = progressBar.Get())
    bar->SetPercent(totalLevelPoints > 0 ? static_cast<float>(curLevelPoints) / static_cast<float>(totalLevelPoints)
                                         : 0.0f);
}

void StarManager::SavePoints() { Prefs::SetInt(PointsKey(LevelNumber()), curLevelPoints); }

void StarManager::AddPoints(int points) {
  curLevelPoints = std::clamp(curLevelPoints + points, 0, std::max(0, totalLevelPoints));
  ShowPoints();
  SavePoints();
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticLight();
  // Runs after the total has changed: going from 24 to 26 lifts the floor from 10 to 25.
  SetPointsLevel();
  // Past this line every further gain signals the pad again, not just the one that crosses the
  // threshold.
  if (GetLevelStars() < GetPassLevelStars()) return;
  if (const Level* level = Level::CurrentLevel.Get())
    if (GameObject* exit = level->levelCompleteArea.Get())
      if (LevelCompleteArea* area = exit->GetComponent<LevelCompleteArea>())
        if (LevelCompleteUnlockArea* pad = area->levelCompleteUnlockArea()) pad->UnlockByStars();
}

void StarManager::ReducePoints(int points) {
  // With 27 points and a floor of 25, losing 5 leaves 25. A negative argument counts as 0, so this
  // cannot add points.
  curLevelPoints = std::max(minPoints, curLevelPoints - std::max(0, points));
  ShowPoints();
  SavePoints();
}

void StarManager::SpawnStar(const Vector3& position) {
  if (!showStars) return;
  if (const GameObject* token = starPrefab.Get()) world().Instantiate(*token, position, math::kIdentity);
}

void StarManager::AddStarToProgress() {
  ++currentLevelStars;
  // A level that asks for no stars shows its bar full.
  if (ProgressBar* bar = progressBar.Get())
    bar->SetPercent(levelStars > 0 ? static_cast<float>(currentLevelStars) / static_cast<float>(levelStars) : 1.0f);
  Prefs::SetInt(StarsKey(LevelNumber()), currentLevelStars);
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticLight();
}

// Changes the counts in memory only; neither the bar nor the saved value follows.
void StarManager::Set(int currStars, int levelStarsTarget) {
  currentLevelStars = std::max(0, currStars);
  SetLevelStars(levelStarsTarget);
}

void StarManager::SetLevelStars(int levelStarsTarget) { levelStars = std::max(0, levelStarsTarget); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::StarManager)
