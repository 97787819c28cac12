/*
 * Works out which picture and badge a pad's price display shows. PadIcon::Start climbs from its
 * own object to the nearest pad, and PadIconFor classifies that pad by the components on and below
 * it. Sprites set in the data then replace the derived ones, and Show applies the result to the
 * two images.
 */
#include "game/economy/pad_icon.h"

#include "engine/core/component_impl.h"
#include "game/customers/table.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgradable.h"
#include "game/items/food_linker.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"

namespace bistro {

namespace {

// The Food icon of the item a station makes, or none.
ui::Sprite DishOf(const GameObject* itemTemplate) {
  if (!itemTemplate) return {};
  const FoodLinker* linker = itemTemplate->GetComponent<FoodLinker>();
  const Food* food = linker ? linker->food.Get() : nullptr;
  return food ? food->icon : ui::Sprite{};
}

// An empty sprite hides the image's object but leaves the image's previous sprite in place.
void Show(ui::Image* image, const ui::Sprite& sprite) {
  if (!image) return;
  if (!sprite.empty()) image->sprite = sprite;
  image->gameObject().SetActive(!sprite.empty());
}

}  // namespace

PadIconSprites PadIconFor(const GameObject& pad) {
  // The same order the price table is looked up in: the first kind found decides.
  if (pad.GetComponent<Upgradable>()) return {PadIcon::kUpgrade, {}};
  if (!pad.GetComponent<UnlockArea>()) return {};
  if (const Cooker* cooker = pad.GetComponentInChildren<Cooker>(true))
    return {PadIcon::kCooker, DishOf(cooker->cookedItemPrefab.Get())};
  // Tested before trucks and tables, so a guarded group holding both a waiter and a table gets the
  // worker picture.
  if (pad.GetComponentInChildren<Unloader>(true) || pad.GetComponentInChildren<Waiter>(true))
    return {PadIcon::kWorker, {}};
  if (pad.GetComponentInChildren<Truck>(true)) return {PadIcon::kTruck, {}};
  if (const DrinkMachine* machine = pad.GetComponentInChildren<DrinkMachine>(true))
    return {PadIcon::kDrinkMachine, DishOf(machine->filledItemPrefab.Get())};
  if (pad.GetComponentInChildren<Table>(true)) return {PadIcon::kTable, {}};
  return {};
}

void PadIcon::Start() {
  shown_ = {};
  // The search includes this object itself and ends at the first pad, even if PadIconFor has no
  // picture for it.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (g.GetComponent<UnlockArea>() || g.GetComponent<Upgradable>()) {
      shown_ = PadIconFor(g);
      break;
    }
  }
  if (!sprite.empty()) shown_.icon = sprite;
  if (!badgeSprite.empty()) shown_.badge = badgeSprite;
  // Runs after both overrides, so even a badge set in the data is dropped when there is no main
  // picture.
  if (shown_.icon.empty()) shown_.badge = {};
  Show(icon.Get(), shown_.icon);
  Show(badge.Get(), shown_.badge);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PadIcon)
