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
// A change lays out the items whose slots it moved (an item added takes the next
// slot, an item taken out lets every item above it down) and the items still on
// their way into their slots. Each of them tweens to its slot in moveTime with its
// collider off until it arrives (an item without a collider that already rests in
// its slot stays as it is, and so does one whose move to its slot began at this
// same moment from where it still is). Items resting below the change keep their
// slots and are left alone, whatever the pile's size: a 1000-item pile costs no
// more per change than a small one. A change of the
// grid's pitch or shape (itemHeight set by a station, say) lays out the whole pile
// at the next change, as does UpdateStackVisuals.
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
  // Lays out every item of the pile (Start does, and anyone who moved items by hand).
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
  // The slot of index n given the slot of index n - 1 (layouts walk the pile upward);
  // by default GetPos(n).
  virtual Vector3 SlotAbove(int n, const Vector3& below) const;

 private:
  // Lays out the items from index `first` up (the ones a change moved) and the items below
  // still moving into their slots.
  void LayOutFrom(size_t first);
  void LayOut(StackItem& item, const Vector3& slot);

  struct Grid {
    int rows = 0, cols = 0;
    float height = 0, width = 0, length = 0;
    bool operator==(const Grid&) const = default;
  };
  Grid GridNow() const { return {numRows, numCols, itemHeight, itemWidth, itemLength}; }

  uint64_t changes_ = 0;
  Grid laidOut_;  // the grid of the last layout: items below a change sit in its slots
  // The items whose moves the last layouts started, at their indices then: a change below
  // them lays them out anew, and a change above them starts the ones still moving again.
  struct Moving {
    Ref<StackItem> item;
    size_t index = 0;
  };
  std::vector<Moving> moving_;
  int movingFrame_ = -1;  // the frame and moment the last layout ran
  float movingTime_ = 0;
};

}  // namespace bistro
