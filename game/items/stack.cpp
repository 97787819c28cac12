#include "game/items/stack.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace bistro {

void Stack::Awake() {
  if (numRows < 1 || numCols < 1) {
    Log::Error("Stack on " + gameObject().Path() + ": numRows and numCols must be at least 1 (got " +
               std::to_string(numRows) + " x " + std::to_string(numCols) + "); 1 is used");
    numRows = std::max(1, numRows);
    numCols = std::max(1, numCols);
  }
  // Overwrites the loaded maxNumItems: 2 rows, 3 columns and 4 layers give 24. An owner that sets
  // a capacity by level must do so after this has run.
  maxNumItems = numRows * numCols * numHigh;
}

void Stack::Start() { UpdateStackVisuals(); }

Transform& Stack::Base() const {
  Transform* base = stackBase.Get();
  return base ? *base : transform();
}

// Fills a row sideways, then the next row, then the next layer, centred on the base. With 2 rows,
// 2 columns and a pitch of 0.65, index 5 is column 1, row 0, layer 1: (0.325, 0.65, 0.325).
Vector3 Stack::GetPos(int n) const {
  const int c = std::max(1, numCols);
  const int r = std::max(1, numRows);
  const float x = itemWidth * (1 - c) / 2.0f + itemWidth * static_cast<float>(n % c);
  const float y = itemHeight * static_cast<float>(n / (r * c));
  const float z = itemLength * (r - 1) / 2.0f - itemLength * static_cast<float>((n / c) % r);
  return {x, y, z};
}

namespace {

bool ColliderOn(const StackItem& item) {
  const Collider* c = item.collider.Get();
  return c && c->enabled();
}

}  // namespace

Vector3 Stack::SlotAbove(int n, const Vector3&) const { return GetPos(n); }

void Stack::UpdateStackVisuals() { LayOutFrom(0); }

void Stack::LayOutFrom(size_t first) {
  // Slots laid out on another pitch are all stale.
  if (GridNow() != laidOut_) first = 0;
  laidOut_ = GridNow();
  // Items below the change still on their way keep going to their slots: their moves start
  // again from where they are, as a whole layout would start them (each takes moveTime
  // from the latest change).
  // Every move the last layout left started at its moment (moving_ holds no other): when that
  // is now and the change only adds on top, each would be the same move and is left as it is
  // (a pile filled in one frame walks no list per item).
  const bool startedNow = movingFrame_ == Time::frameCount && movingTime_ == Time::time;
  if (!startedNow || first + 1 != stackItems.size()) {
    std::vector<Moving> still;
    for (const Moving& m : moving_) {
      StackItem* item = m.item.Get();
      if (!item || m.index >= first || m.index >= stackItems.size() || stackItems[m.index] != item ||
          !item->layoutTween.IsActive())
        continue;
      LayOut(*item, GetPos(static_cast<int>(m.index)));
      still.push_back(m);
    }
    moving_ = std::move(still);
  }
  movingFrame_ = Time::frameCount;
  movingTime_ = Time::time;
  Vector3 slot{0, 0, 0};
  for (size_t i = first; i < stackItems.size(); ++i) {
    slot = i == first ? GetPos(static_cast<int>(i)) : SlotAbove(static_cast<int>(i), slot);
    StackItem* item = stackItems[i].Get();
    if (!item) continue;
    LayOut(*item, slot);
    if (item->layoutTween.IsActive()) moving_.push_back({item, i});
  }
}

void Stack::LayOut(StackItem& item, const Vector3& slot) {
  // An item resting in its slot with no collider to hold off has nothing to do: a move to
  // where it is would leave it there.
  const Vector3 at = item.transform().localPosition();
  if (!item.collider.Get() && at == slot && !item.layoutTween.IsActive()) return;
  // A move to this slot started this very frame and moment from where the item still is:
  // starting it again would be the same move (a pile filled in one frame starts each
  // item's move once, not once per item added).
  if (item.layoutTween.IsActive() && item.layoutSlot == slot && item.layoutFrom == at &&
      item.layoutFrame == Time::frameCount && item.layoutTime == Time::time && !ColliderOn(item))
    return;
  item.layoutTween.Kill();
  item.layoutTween = tween::LocalMove(item.transform(), slot, moveTime);
  item.layoutFrom = at;
  item.layoutSlot = slot;
  item.layoutFrame = Time::frameCount;
  item.layoutTime = Time::time;
  item.DisableCollider();
  item.DelayedEnableCollider(moveTime);
}

bool Stack::AddItem(StackItem* item) {
  if (!item || Count() >= maxNumItems) return false;
  stackItems.emplace_back(item);
  ++changes_;
  Transform& base = Base();
  item->transform().SetParent(&base, true);
  item->gameObject().layer = base.gameObject().layer;
  item->transform().SetLocalEulerAngles({0, 0, 0});
  LayOutFrom(stackItems.size() - 1);  // only the new top's slot is new
  return true;
}

StackItem* Stack::ItemAt(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return stackItems[static_cast<size_t>(i)].Get();
}

StackItem* Stack::TakeAt(size_t index) {
  StackItem* item = stackItems[index].Get();
  stackItems.erase(stackItems.begin() + static_cast<std::ptrdiff_t>(index));
  ++changes_;
  LayOutFrom(index);  // the items above it come down
  return item;
}

bool Stack::HasItemOfType(ItemType type) const {
  for (const auto& r : stackItems)
    if (StackItem* item = r.Get(); item && item->itemType == type) return true;
  return false;
}

StackItem* Stack::RemoveItemOfType(ItemType type) {
  // The test compares before it decrements, so the unsigned index runs from the top down to 0 and
  // an empty pile is skipped.
  for (size_t i = stackItems.size(); i-- > 0;)
    if (StackItem* item = stackItems[i].Get(); item && item->itemType == type) return TakeAt(i);
  return nullptr;
}

StackItem* Stack::RemoveTopItem() {
  if (stackItems.empty()) return nullptr;
  StackItem* item = stackItems.back().Get();
  stackItems.pop_back();
  ++changes_;
  return item;
}

StackItem* Stack::RemoveBottomItemOfType(ItemType type) {
  for (size_t i = 0; i < stackItems.size(); ++i)
    if (StackItem* item = stackItems[i].Get(); item && item->itemType == type) return TakeAt(i);
  return nullptr;
}

StackItem* Stack::PeekItemOfFoodType(FoodType type) const {
  for (size_t i = stackItems.size(); i-- > 0;)
    if (StackItem* item = stackItems[i].Get(); item && item->foodType == type) return item;
  return nullptr;
}

StackItem* Stack::RemoveItemOfFoodType(FoodType type) {
  for (size_t i = stackItems.size(); i-- > 0;)
    if (StackItem* item = stackItems[i].Get(); item && item->foodType == type) return TakeAt(i);
  return nullptr;
}

std::vector<StackItem*> Stack::GetAllOfType(ItemType type) const {
  std::vector<StackItem*> out;
  for (size_t i = stackItems.size(); i-- > 0;)
    if (StackItem* item = stackItems[i].Get(); item && item->itemType == type) out.push_back(item);
  return out;
}

void Stack::RemoveItem(StackItem* item) {
  if (item) {
    // From the top down: what leaves a pile is mostly near its top (an item is in it once).
    auto it = std::find_if(stackItems.rbegin(), stackItems.rend(), [item](const Ref<StackItem>& r) { return r == item; });
    if (it != stackItems.rend()) {
      const auto index = static_cast<size_t>(stackItems.rend() - it) - 1;
      stackItems.erase(stackItems.begin() + static_cast<std::ptrdiff_t>(index));
      ++changes_;
      LayOutFrom(index);
      return;
    }
  }
  UpdateStackVisuals();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Stack)
