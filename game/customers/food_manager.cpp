/*
 * Builds the lists that a table's order is drawn from. Each query walks the level's stations in
 * list order and fills two lists: `result`, what can be ordered now, and `all`, the distinct
 * products of active and inactive stations alike. MaybeAddTeaser then picks from `all` by index,
 * so the order of stations in the level decides which product comes next. The level must be
 * current before Awake runs, because Setup is where it is looked up.
 */
#include "game/customers/food_manager.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/customers/table_link.h"
#include "game/items/food.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/levels/level.h"

namespace bistro {
namespace {

bool ActiveInScene(const Component* c) { return c && c->gameObject().activeInHierarchy(); }

bool Contains(const std::vector<Food*>& list, const Food* f) {
  return std::find(list.begin(), list.end(), f) != list.end();
}

void AddOnce(std::vector<Food*>& list, Food* f) {
  if (f && !Contains(list, f)) list.push_back(f);
}

// Appends item k of `all` when the asking table is the newest open one and
// enough tables are open. False once `all` has no item k (stop looking).
bool MaybeAddTeaser(std::vector<Food*>& result, const std::vector<Food*>& all, size_t k, int threshold,
                    const std::vector<const ITable*>& active, const ITable* table) {
  if (all.size() <= k) return false;
  // The newest table is the last active one in the level's list. With k = 1 and a threshold of 3,
  // the third table may order all[1] once three are active, and tables one and two may not.
  if (!Contains(result, all[k]) && static_cast<int>(active.size()) >= threshold && table && !active.empty() &&
      active.back() == table)
    result.push_back(all[k]);
  // True even when nothing was added, so the caller still tries the next k against its own
  // threshold.
  return true;
}

}  // namespace

void FoodManager::Awake() {
  Instance = this;
  Setup();
}

void FoodManager::Setup() {
  level = Level::CurrentLevel;
  if (!level) Log::Error("FoodManager '" + gameObject().name + "': no current level; nothing can be ordered");
}

std::vector<const ITable*> FoodManager::ActiveTables() const {
  std::vector<const ITable*> out;
  if (const Level* l = level.Get())
    for (const Ref<ITable>& t : l->tables)
      if (const ITable* table = t.Get(); table && ActiveInScene(dynamic_cast<const Component*>(table)))
        out.push_back(table);
  return out;
}

std::vector<Food*> FoodManager::GetFoodOptions(const ITable* table) const {
  std::vector<Food*> result, all;
  const Level* l = level.Get();
  if (!l) return result;
  const std::vector<const ITable*> active = ActiveTables();
  for (const Ref<ICooker>& ref : l->cookers) {
    auto* cooker = dynamic_cast<Cooker*>(ref.Get());
    if (!cooker) continue;
    Food* dish = cooker->GetFood();
    if (!dish) continue;
    if (ActiveInScene(cooker)) result.push_back(dish);
    AddOnce(all, dish);
  }
  // With no cooker active, the first known dish is still offered, so a table has something to
  // order. Drinks have no such fallback and their list may stay empty.
  if (result.empty() && !all.empty()) result.push_back(all[0]);
  const int thresholds[] = {numTablesToSecondFoodItem, numTablesToThirdFoodItem, numTablesToFourthFoodItem};
  for (size_t k = 1; k <= 3; ++k)
    if (!MaybeAddTeaser(result, all, k, thresholds[k - 1], active, table)) break;
  return result;
}

std::vector<Food*> FoodManager::GetDrinkOptions(const ITable* table) const {
  std::vector<Food*> result, all;
  const Level* l = level.Get();
  if (!l) return result;
  const std::vector<const ITable*> active = ActiveTables();
  for (const Ref<IDrinkMachine>& ref : l->drinkMachines) {
    auto* machine = dynamic_cast<DrinkMachine*>(ref.Get());
    if (!machine) continue;
    Food* drink = machine->GetFood();
    if (!drink) continue;
    if (ActiveInScene(machine)) result.push_back(drink);
    AddOnce(all, drink);
  }
  // Starts at k = 0, unlike the dishes, because not even the first drink is guaranteed to be in
  // `result`.
  const int thresholds[] = {numTablesToFirstDrink, numTablesToSecondDrink};
  for (size_t k = 0; k <= 1; ++k)
    if (!MaybeAddTeaser(result, all, k, thresholds[k], active, table)) break;
  return result;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::FoodManager)
