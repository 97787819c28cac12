// FoodManager: what may be ordered at a table right now. Dishes come from the
// active cookers (a dish of two active cookers is listed twice, so drawn twice
// as often), drinks from the active drink machines; once enough tables are
// open the newest table may also order the next dish or drink that no open
// station makes yet, which points the player to the next unlock.
//
// The manager reads the current level's own lists on every call (taken at
// creation, never copied), so stations and tables unlocked later count at once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class Food;
class ITable;
class Level;

class FoodManager final : public Component {
  BISTRO_COMPONENT(FoodManager)
 public:
  static inline Ref<FoodManager> Instance;
  BISTRO_STATIC_RESET(FoodManager::Instance, Scene);

  Ref<Level> level;  // whose cookers, drink machines and tables are the menu
  int numTablesToSecondFoodItem = 3;
  int numTablesToThirdFoodItem = 5;
  int numTablesToFourthFoodItem = 6;
  int numTablesToFirstDrink = 5;
  int numTablesToSecondDrink = 7;

  template <class V>
  void Fields(V& v) {
    v("numTablesToSecondFoodItem", numTablesToSecondFoodItem, kNonNegative);
    v("numTablesToThirdFoodItem", numTablesToThirdFoodItem, kNonNegative);
    v("numTablesToFourthFoodItem", numTablesToFourthFoodItem, kNonNegative);
    v("numTablesToFirstDrink", numTablesToFirstDrink, kNonNegative);
    v("numTablesToSecondDrink", numTablesToSecondDrink, kNonNegative);
  }

  void Awake() override;
  // Takes the current level; a manager made before any level logs and offers nothing.
  void Setup();

  // A fresh list on every call; `table` is the asking table, none for the
  // drive-through (which then never gets the newest table's extra items).
  std::vector<Food*> GetFoodOptions(const ITable* table) const;
  std::vector<Food*> GetDrinkOptions(const ITable* table) const;

 private:
  std::vector<const ITable*> ActiveTables() const;
};

}  // namespace bistro
