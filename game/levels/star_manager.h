// StarManager: the level's star bar. Tables that pay add satisfaction points
// from their guests' patience; groups that leave unserved take points away,
// but never below the last star threshold reached. 50 points fill the bar,
// with stars at 10, 25 and 50. The exit needs GetPassLevelStars() stars, which
// grow with the level number; once the points reach them the exit pad hears
// of it (UnlockByStars).
//
// Saved per level: "Level" + n + "Points" (the points) and "Level" + n +
// "Stars" (what AddStarToProgress counted). With the star switch off the bar
// hides and nothing is counted; tables then play on without points.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/presentation/progress_bar.h"

namespace bistro {

class StarManager final : public Component {
  BISTRO_COMPONENT(StarManager)
 public:
  static constexpr int kStar1Points = 10;
  static constexpr int kStar2Points = 25;
  static constexpr int kStar3Points = 50;

  static inline Ref<StarManager> Instance;
  BISTRO_STATIC_RESET(StarManager::Instance, Scene);

  bool showStars = true;
  Ref<ProgressBar> progressBar;
  Ref<GameObject> starPrefab;  // one flying token
  int currentLevelStars = 0;
  int levelStars = 0;
  int totalLevelPoints = kStar3Points;
  int curLevelPoints = 0;
  int minPoints = 0;
  Ref<Transform> starMoveTo;  // the interface element the tokens fly to

  template <class V>
  void Fields(V& v) {
    v("showStars", showStars);
    v("progressBar", progressBar);
    v("starPrefab", starPrefab, kTemplate);
    v("currentLevelStars", currentLevelStars, kNonNegative);
    v("levelStars", levelStars, kNonNegative);
    v("totalLevelPoints", totalLevelPoints, kNonNegative);
    v("curLevelPoints", curLevelPoints, kNonNegative);
    v("minPoints", minPoints, kNonNegative);
    v("starMoveTo", starMoveTo);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetShowStars(bool show) { showStars = show; }
  // Loads the current level's points and stars and shows them (the bar hides with the switch off).
  void Refresh();
  // A copy of the token at `position` (with the switch on).
  void SpawnStar(const Vector3& position);
  void AddPoints(int points);
  void ReducePoints(int points);
  void AddStarToProgress();
  int GetLevelStars() const { return StarsFor(curLevelPoints); }
  int GetPassLevelStars() const;
  float GetRewardRatio() const { return RewardRatioFor(curLevelPoints); }
  void SetPointsLevel() { minPoints = FloorFor(curLevelPoints); }
  void Set(int currStars, int levelStarsTarget);
  void SetLevelStars(int levelStarsTarget);

  // The stars `points` earn (0..3), the floor deductions keep to, and the gem ratio.
  static int StarsFor(int points);
  static int FloorFor(int points);
  static float RewardRatioFor(int points);
  // The stars the exit of the 0-based level `level` asks for.
  static int PassStarsFor(int level);
  // The stars the points saved for `level` earn.
  static int SavedStarsOf(int level);
  static std::string PointsKey(int level) { return "Level" + std::to_string(level) + "Points"; }
  static std::string StarsKey(int level) { return "Level" + std::to_string(level) + "Stars"; }

 private:
  int LevelNumber() const;
  int level_ = -1;  // the level this scene plays, taken at Refresh: a continue advances the number before the scene goes
  void ShowPoints();
  void SavePoints();
};

}  // namespace bistro
