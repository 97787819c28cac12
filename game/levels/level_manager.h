// LevelManager: the restaurant scene's level number and the level built for it.
//
// At creation it reads "levelNumber", builds that level (a copy of a template
// from "Levels/" + name, or a generated one past the template lists when
// generation is on and a generator is present), bakes its walkable mesh and
// names it on its board ("第" + (n + 1) + "关"). A level's first start sends
// the publisher's game-started event and empties the wallet. While the level
// runs, its play time is counted and saved at most once per second under
// "playtime" + n.
//
// The sequence pair in use follows the A/B switches: the shorter-onboarding
// lists, else the town lists, else the normal ones (see level_choice.h for
// how a number picks a name).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "game/levels/level.h"
#include "game/levels/level_generator_link.h"

namespace bistro {

class LevelManager final : public Component {
  BISTRO_COMPONENT(LevelManager)
 public:
  static constexpr const char* kLevelNumberKey = "levelNumber";
  // Past the template lists the looping list repeats, so no player gets near this;
  // it keeps "n + 1" on the boards and the saved keys far from overflowing.
  static constexpr int kMaxLevelNumber = 9999;
  static constexpr float kMaxReportedPlayTime = 1800;  // seconds

  static inline Ref<LevelManager> Instance;
  BISTRO_STATIC_RESET(LevelManager::Instance, Scene);

  std::vector<std::string> levelPrefabs;   // normal
  std::vector<std::string> levelPrefabs2;  // shorter onboarding
  std::vector<std::string> levelPrefabs3;  // town
  std::vector<std::string> loopingLevelPrefabs;
  std::vector<std::string> loopingLevelPrefabs2;
  std::vector<std::string> loopingLevelPrefabs3;
  bool genLevels = false;
  Ref<Level> currLevel;
  int levelNumber = 0;
  float playTime = 0;  // seconds on this level
  bool firstLevelPlay = false;
  bool shouldSavePlaytime = true;
  float lastSaveTime = 0;  // game time of the last play-time save
  Ref<ILevelGenerator> levelGenerator;

  template <class V>
  void Fields(V& v) {
    v("levelPrefabs", levelPrefabs);
    v("levelPrefabs2", levelPrefabs2);
    v("levelPrefabs3", levelPrefabs3);
    v("loopingLevelPrefabs", loopingLevelPrefabs);
    v("loopingLevelPrefabs2", loopingLevelPrefabs2);
    v("loopingLevelPrefabs3", loopingLevelPrefabs3);
    v("genLevels", genLevels);
    v("currLevel", currLevel);
    v("levelNumber", levelNumber);
    v("playTime", playTime);
    v("firstLevelPlay", firstLevelPlay);
    v("shouldSavePlaytime", shouldSavePlaytime);
    v("lastSaveTime", lastSaveTime);
    v("levelGenerator", levelGenerator);
  }

  int LevelNumber() const { return levelNumber; }
  void SetLevelNumber(int value) { levelNumber = value; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Setup();
  // The length of the main sequence in use.
  int GetLevelsCount() const;
  // The template the current number plays, or null (with a log line) when there is none.
  GameObject* GetCurrLevelPrefab() const;
  // The template "Levels/" + levelName, or null (with a log line).
  GameObject* LoadLevel(const std::string& levelName) const;
  void NextLevel();
  // Sets and stores the level number; one outside 0..kMaxLevelNumber is refused.
  void SetLevel(int value);
  void SavePlayTime();

  // The (main, looping) sequences the switches select.
  const std::vector<std::string>& MainSequence() const;
  const std::vector<std::string>& LoopingSequence() const;

  // The saved level number. One outside 0..kMaxLevelNumber is brought inside
  // and saved so, with a warning (once: the mended number stays).
  static int SavedLevelNumber();

  static std::string LevelKey(const char* prefix, int level) { return prefix + std::to_string(level); }

 private:
  GameObject* BuildLevel();
};

}  // namespace bistro
