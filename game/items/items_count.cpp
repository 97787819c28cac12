/*
 * Turns the contents of a Stack into panel widgets. UpdateItemsCount walks the pile once, tallies
 * raw items together and cooked ones by trimmed object name, then hands the totals to SetRawCount
 * and SetItemCount. The raw widget is hidden at zero, while dish widgets are created and destroyed
 * as their groups come and go, with itemCounts remembering which exist.
 */
#include "game/items/items_count.h"

#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {

void ItemsCount::Start() {
  if (GameObject* g = gemCount.Get()) g->SetActive(ABTestManager::TestingGemsUI);
}

// Cuts after the last character that is not a digit, bracket or space: in "Burger (3)" that is the
// "r" at index 5, so six characters stay. Digits earlier in the name survive, and a name made only
// of such characters becomes empty.
std::string ItemsCount::TrimNumbers(const std::string& name) {
  size_t end = name.find_last_not_of("0123456789() ");
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

void ItemsCount::SetRawCount(int count) {
  ItemCount* widget = rawCount.Get();
  if (!widget) return;
  if (count == 0) {
    widget->gameObject().SetActive(false);
    return;
  }
  widget->gameObject().SetActive(true);
  widget->SetCount(count);
}

void ItemsCount::SetItemCount(const std::string& itemName, int count, GameObject* itemGo) {
  if (auto it = itemCounts.find(itemName); it != itemCounts.end()) {
    ItemCount* widget = it->second.Get();
    if (count != 0 && widget) {
      widget->SetCount(count);
      return;
    }
    // Reached when the count is 0 or the stored widget no longer exists. The entry goes either
    // way; a nonzero count then falls through to build a new widget.
    if (widget) world().Destroy(&widget->gameObject());
    itemCounts.erase(it);
    if (count == 0) return;
  }
  if (count <= 0) return;
  ItemCount* prefab = itemCountPrefab.Get();
  if (!prefab) return;
  ItemCount* widget = world().Instantiate(*prefab, &transform());
  if (!widget) return;
  widget->SetCount(count);
  // The icon is set only at creation; later updates of the same group change just the number.
  widget->SetUI3DRendererGO(itemGo);
  itemCounts[itemName] = widget;
}

void ItemsCount::UpdateItemsCount(Stack* stack) {
  if (!stack) return;
  struct Tally {
    std::string name;
    int count = 0;
    GameObject* sample = nullptr;
  };
  // Groups that already have a widget start at 0, so that a vanished group loses its widget.
  std::vector<Tally> tally;
  for (auto& [name, widget] : itemCounts) tally.push_back({name});
  // The returned reference holds only until another group is added, since growing the vector can
  // move its elements.
  auto group = [&tally](const std::string& name) -> Tally& {
    for (Tally& t : tally)
      if (t.name == name) return t;
    return tally.emplace_back(Tally{name});
  };
  int raw = 0;
  for (int i = 0; i < stack->Count(); ++i) {
    StackItem* item = stack->ItemAt(i);
    if (!item) continue;
    if (item->itemType == ItemType::Cooked) {
      Tally& t = group(TrimNumbers(item->gameObject().name));
      ++t.count;
      if (!t.sample) t.sample = &item->gameObject();
    } else if (item->itemType == ItemType::Raw) {
      ++raw;
    }
  }
  SetRawCount(raw);
  // The tally owns copies of the names, so SetItemCount can erase from itemCounts during this
  // loop.
  for (const Tally& t : tally) SetItemCount(t.name, t.count, t.sample);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ItemsCount)
