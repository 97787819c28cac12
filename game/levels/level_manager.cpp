/*
 * Turns the saved level number into a playable level and moves that number on when the level is
 * finished. Awake does the whole build through Setup, Start empties the wallet if Setup found a
 * first play, and Update counts time until NextLevel stops it. The number ties everything
 * together: it picks the template and forms the "started" and "playtime" keys, so it must be
 * settled before any of them is used.
 */
#include "game/levels/level_manager.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_count.h"
#include "game/edition/sdk_manager.h"
#include "game/levels/level_choice.h"
#include "game/monetization/ab_test_manager.h"
#include "game/skins/ui3d_renderer_cache_link.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

// Every level starts with an empty wallet: the live one, or the saved balance
// it will read when it comes.
void ResetWallet() {
  if (CoinCount* wallet = CoinCount::Instance.Get())
    wallet->Reset();
  else
    Prefs::SetInt(CoinCount::kKey, 0);
}

}  // namespace

void LevelManager::Awake() {
  Instance = this;
  Setup();
}

void LevelManager::Start() {
  // Setup has already decided firstLevelPlay in Awake. A level that is resumed skips this and
  // keeps its coins.
  if (firstLevelPlay) ResetWallet();
}

void LevelManager::Update() {
  if (!shouldSavePlaytime) return;
  playTime += Time::deltaTime;
  SavePlayTime();
}

const std::vector<std::string>& LevelManager::MainSequence() const {
  // MainSequence and LoopingSequence test the switches in the same order, so even with both
  // switches on the two lists come from the same pair.
  if (ABTestManager::TestingShorterOnboardingLevel) return levelPrefabs2;
  if (ABTestManager::TestingTown) return levelPrefabs3;
  return levelPrefabs;
}

const std::vector<std::string>& LevelManager::LoopingSequence() const {
  if (ABTestManager::TestingShorterOnboardingLevel) return loopingLevelPrefabs2;
  if (ABTestManager::TestingTown) return loopingLevelPrefabs3;
  return loopingLevelPrefabs;
}

int LevelManager::GetLevelsCount() const { return static_cast<int>(MainSequence().size()); }

GameObject* LevelManager::LoadLevel(const std::string& levelName) const {
  GameObject* level = Resources::Load("Levels/" + levelName);
  if (!level) {
    std::string why;
    for (const std::string& e : Resources::LastErrors()) why += (why.empty() ? "" : "; ") + e;
    Log::Error("LevelManager on " + gameObject().Path() + ": level \"" + levelName + "\" cannot be loaded" +
               (why.empty() ? std::string() : ": " + why));
  }
  return level;
}

GameObject* LevelManager::GetCurrLevelPrefab() const {
  const std::string name = ChooseLevelName(MainSequence(), LoopingSequence(), levelNumber);
  if (name.empty()) {
    Log::Error("LevelManager on " + gameObject().Path() + ": no level to play for level number " +
               std::to_string(levelNumber) + " (the level lists in use are empty)");
    return nullptr;
  }
  return LoadLevel(name);
}

GameObject* LevelManager::BuildLevel() {
  // With ten names in the main sequence, numbers 0 to 9 use templates and 10 is the first to be
  // generated. A missing or failing generator falls through to the template path, where the
  // looping list supplies the level.
  if (genLevels && levelNumber >= GetLevelsCount()) {
    if (ILevelGenerator* generator = levelGenerator.Get()) {
      if (GameObject* generated = generator->GenRandom()) return generated;
      Log::Warn("LevelManager: the level generator made no level " + std::to_string(levelNumber) +
                "; a template level plays instead");
    } else {
      Log::Warn("LevelManager: level " + std::to_string(levelNumber) +
                " is past the template lists and there is no level generator; a template level plays instead");
    }
  }
  GameObject* prefab = GetCurrLevelPrefab();
  return prefab ? world().Instantiate(*prefab) : nullptr;
}

int LevelManager::SavedLevelNumber() {
  const int saved = Prefs::GetInt(kLevelNumberKey, 0);
  // A saved -3 becomes 0 and a saved 12000 becomes 9999. Writing the result back keeps the warning
  // from coming again at the next load.
  const int kept = std::clamp(saved, 0, kMaxLevelNumber);
  if (kept != saved) {
    Log::Warn("LevelManager: the saved level number " + std::to_string(saved) + " is outside 0.." +
              std::to_string(kMaxLevelNumber) + "; level " + std::to_string(kept) + " plays");
    Prefs::SetInt(kLevelNumberKey, kept);
  }
  return kept;
}

void LevelManager::Setup() {
  levelNumber = SavedLevelNumber();
  IUI3DRendererCache::ClearIfAny();

  GameObject* level = BuildLevel();
  // currLevel stays null when nothing was built or the object has no Level component, so users of
  // it must test it. The mesh is baked in the second case too.
  currLevel = level ? level->GetComponent<Level>() : nullptr;
  if (level) {
    if (!currLevel)
      Log::Error("LevelManager: the level object \"" + level->name + "\" has no Level component");
    world().GetSystem<NavMesh>().Bake(*level, level->name);
  }
  if (Level* l = currLevel.Get()) l->SetLevelText("第" + std::to_string(levelNumber + 1) + "关");

  const std::string startedKey = LevelKey("started", levelNumber);
  // The flag is stored per number, so the started event and the wallet reset happen on the first
  // load of a level and not when it is resumed.
  if (Prefs::GetInt(startedKey, 0) == 0) {
    firstLevelPlay = true;
    Publisher::Current().GameStarted(std::to_string(levelNumber));
    Prefs::SetInt(startedKey, 1);
  } else {
    firstLevelPlay = false;
  }
  playTime = Prefs::GetFloat(LevelKey("playtime", levelNumber), 0);
  shouldSavePlaytime = true;
}

void LevelManager::SavePlayTime() {
  if (Time::time - lastSaveTime <= 1.0f) return;
  Prefs::SetFloat(LevelKey("playtime", levelNumber), playTime);
  lastSaveTime = Time::time;
}

void LevelManager::NextLevel() {
  const std::string level = std::to_string(levelNumber);
  // The reports come before the number moves on, so they name the level just finished. After
  // 2000.7 s the publisher gets 2000, while the custom event gets the capped 1800.
  Publisher::Current().GameFinished(true, static_cast<int>(playTime), level);
  SDKManager::FinishLevelEvents(level);
  SDKManager::CustomFinishLevel(levelNumber, std::min(playTime, kMaxReportedPlayTime));
  if (levelNumber < kMaxLevelNumber) levelNumber += 1;  // the last number replays its (looping) level
  Prefs::SetInt(kLevelNumberKey, levelNumber);
  ResetWallet();
  // From here levelNumber names the next level while playTime still holds the old level's time.
  // Left running, Update would save that time under the next level's key.
  shouldSavePlaytime = false;
  IUI3DRendererCache::ClearIfAny();
  if (ILevelGenerator* generator = levelGenerator.Get()) generator->ClearLevel();
}

void LevelManager::SetLevel(int value) {
  if (value < 0 || value > kMaxLevelNumber) {
    Log::Error("LevelManager: SetLevel(" + std::to_string(value) + ") refused: level numbers " +
               (value < 0 ? "start at 0" : "end at " + std::to_string(kMaxLevelNumber)));
    return;
  }
  // The level standing in the scene is not rebuilt; the level for the new number comes with the
  // next Setup.
  levelNumber = value;
  Prefs::SetInt(kLevelNumberKey, levelNumber);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LevelManager)
