#include "game/kitchen/station_save.h"

#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "game/economy/upgradable_link.h"
#include "game/levels/level_manager.h"

namespace bistro {

namespace {

int CurrentLevelNumber() {
  if (LevelManager* manager = LevelManager::Instance.Get()) return manager->levelNumber;
  return Prefs::GetInt(LevelManager::kLevelNumberKey, 0);
}

}  // namespace

std::string StationSavePrefix(const Component& station) {
  const GameObject* owner = &station.gameObject();
  if (auto* pad = station.GetComponentInParent<IUpgradable>(true))
    if (auto* padComponent = dynamic_cast<Component*>(pad)) owner = &padComponent->gameObject();
  return "LVL" + std::to_string(CurrentLevelNumber()) + owner->name;
}

bool StationIsCurrentUpgrade(const Component&) { return true; }

}  // namespace bistro
