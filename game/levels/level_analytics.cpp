/*
 * Finds or makes the single recorder and adds up frame time into one stored number per level.
 * StartLevel and Reset zero the count and store it at once, ContinueLevel takes up a stored count,
 * and Update adds to whichever count is current.
 */
#include "game/levels/level_analytics.h"

#include "engine/core/component_impl.h"
#include "engine/core/singleton.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/levels/level_manager.h"

namespace bistro {

LevelAnalytics* LevelAnalytics::Instance() {
  if (LevelAnalytics* live = _instance.Get()) return live;
  World* world = World::Current();
  if (!world) return nullptr;
  LevelAnalytics* made = world->FindOrCreate<LevelAnalytics>("LevelAnalytics");
  _instance = made;
  return made;
}

void LevelAnalytics::Awake() { ClaimInstance(_instance, this); }

int LevelAnalytics::KeyLevel() const {
  if (LevelManager* manager = LevelManager::Instance.Get()) return manager->levelNumber;
  return level;
}

void LevelAnalytics::Update() {
  playTime += Time::deltaTime;
  SavePlayTime(false);
}

void LevelAnalytics::SavePlayTime(bool force) {
  // With the last store at 10.0 s, a frame at 11.0 s is skipped and the next one stores. Skipping
  // loses nothing while the recorder lives, since playTime holds the full count.
  if (!force && Time::time - lastSaveTime <= 1.0f) return;
  Prefs::SetFloat(kKeyPrefix + std::to_string(KeyLevel()), playTime);
  lastSaveTime = Time::time;
}

void LevelAnalytics::StartLevel(int newLevel) {
  playTime = 0;
  level = newLevel;
  SavePlayTime(true);
}

void LevelAnalytics::ContinueLevel(int newLevel) {
  level = newLevel;
  playTime = Prefs::GetFloat(kKeyPrefix + std::to_string(level), 0);
}

void LevelAnalytics::Reset() {
  playTime = 0;
  SavePlayTime(true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LevelAnalytics)
