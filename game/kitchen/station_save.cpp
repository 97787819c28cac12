/*
 * Gives stations a common way to name, write and restore their pile counts. A key starts with the
 * level number and an owner's name, so owners need different names within a level.
 */
#include "game/kitchen/station_save.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/economy/upgradable_link.h"
#include "game/levels/level_manager.h"

namespace bistro {

int StationLevelNumber() {
  if (LevelManager* manager = LevelManager::Instance.Get()) return manager->levelNumber;
  return Prefs::GetInt(LevelManager::kLevelNumberKey, 0);
}

std::string LevelSavePrefix(const GameObject& owner) {
  return "LVL" + std::to_string(StationLevelNumber()) + owner.name;
}

std::string StationSavePrefix(const Component& station) {
  // An enclosing upgrade pad lends its name, so the stations under it share one prefix: level 3
  // and a pad named Grill give LVL3Grill.
  const GameObject* owner = &station.gameObject();
  if (auto* pad = station.GetComponentInParent<IUpgradable>(true))
    if (auto* padComponent = dynamic_cast<Component*>(pad)) owner = &padComponent->gameObject();
  return LevelSavePrefix(*owner);
}

bool StationIsCurrentUpgrade(const Component& station) {
  const IUpgradable* pad = station.GetComponentInParent<IUpgradable>(true);
  const GameObject* root = pad ? pad->GetCurrentRoot() : nullptr;
  // A station with no pad, or whose pad has no current root, counts as current.
  return !root || station.transform().IsChildOf(root->transform());
}

void SaveCountIfChanged(const std::string& key, int count, int& last) {
  if (count == last) return;
  last = count;
  Prefs::SetInt(key, count);
}

int RestorePile(Stack& pile, const GameObject& prefab, int wanted, const Vector3& at) {
  World& world = pile.world();
  const int room = std::max(0, pile.maxNumItems - pile.Count());
  // A capacity of 5 with 2 items present leaves room for 3, so a wanted 9 tries 3 and a negative
  // number none.
  const int n = std::clamp(wanted, 0, room);
  for (int i = 0; i < n; ++i) {
    GameObject* g = world.Instantiate(prefab, at, math::Euler(0, 0, 0));
    if (!g) continue;
    auto* item = g->GetComponent<StackItem>();
    if (!item || !pile.AddItem(item)) world.Destroy(g);
  }
  return pile.Count();
}

}  // namespace bistro
