// Stack: an ordered pile of items laid out under a base transform in rows,
// columns and layers, with a capacity. Every station, carrier and table holds
// items only through one.
//
// Index 0 is the bottom of the pile, the last index the top. The pile holds
// references only: an item belongs to at most one pile at a time, and a taker
// removes it from one pile before adding it to another. Removing never
// changes the item's parent, layer or position; the receiver does that.
//
// Every change made through its calls moves a change counter, so a reader may keep
// what it worked out of the pile while the counter reads the same.
//
// Every change re-lays out the whole pile: each item tweens to its slot in
// moveTime with its collider off until it arrives (an item without a collider
// that already rests in its slot stays as it is, and so does one whose move to
// its slot began at this same moment from where it still is).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "game/items/item_type.h"
#include "game/items/stack_item.h"

namespace bistro {

class Stack : public Component {
  BISTRO_COMPONENT(Stack)
 public:
  static inline float moveTime = 0.1f;  // every layout movement, all piles
  BISTRO_STATIC_RESET(Stack::moveTime, World);

  Ref<Transform> stackBase;  // parent of every item; slots are local to it (none: the object itself)
  int maxNumItems = 5;       // recomputed from the grid at creation; others change it at run time
  int numRows = 1;
  int numCols = 1;
  int numHigh = 5;
  float itemHeight = 0.65f;  // slot pitch upward
  float itemWidth = 0.65f;   // sideways
  float itemLength = 0.65f;  // front to back
  std::vector<Ref<StackItem>> stackItems;

  template <class V>
  void Fields(V& v) {
    v("stackBase", stackBase);
    v("maxNumItems", maxNumItems, kNonNegative);
    v("numRows", numRows, kNonNegative);
    v("numCols", numCols, kNonNegative);
    v("numHigh", numHigh, kNonNegative);
    v("itemHeight", itemHeight, kNonNegative);
    v("itemWidth", itemWidth, kNonNegative);
    v("itemLength", itemLength, kNonNegative);
    v("stackItems", stackItems);
  }

  void Awake() override;
  void Start() override;

  int Count() const { return static_cast<int>(stackItems.size()); }
  // Moves on every item added or removed through the calls below (not on direct writes to stackItems).
  uint64_t changes() const { return changes_; }
  // The slot of the item at index n, local to the base.
  virtual Vector3 GetPos(int n) const;
  void UpdateStackVisuals();

  bool AddItem(StackItem* item);
  bool HasItemOfType(ItemType type) const;
  StackItem* RemoveItemOfType(ItemType type);
  StackItem* RemoveTopItem();
  bool IsFull() const { return Count() >= maxNumItems; }
  StackItem* RemoveBottomItemOfType(ItemType type);
  StackItem* PeekItemOfFoodType(FoodType type) const;
  StackItem* RemoveItemOfFoodType(FoodType type);
  std::vector<StackItem*> GetAllOfType(ItemType type) const;  // topmost first
  void RemoveItem(StackItem* item);
  void SetHeight(float h) { itemHeight = h; }

  // The item at index i (0 = bottom), or nullptr.
  StackItem* ItemAt(int i) const;
  StackItem* TopItem() const { return stackItems.empty() ? nullptr : stackItems.back().Get(); }

 protected:
  Transform& Base() const;
  StackItem* TakeAt(size_t index);

 private:
  uint64_t changes_ = 0;
};

}  // namespace bistro
