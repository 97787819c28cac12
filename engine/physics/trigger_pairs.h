// The table of trigger overlaps between physics steps.
//
// Each step the physics world hands over the overlapping pairs it found (any
// order, repeats allowed). The table sorts them by the colliders' creation
// order, compares them with the previous step's and says, pair by pair in that
// order, which began (Enter), which go on (Stay: never in the step they
// began) and which ended (Exit). Pairs name colliders by the physics world's
// record slots and generations, never by pointers.
#pragma once

#include <cstdint>
#include <vector>

namespace bistro {

struct TriggerPair {
  uint64_t orderA = 0, orderB = 0;  // creation orders, orderA < orderB
  uint32_t slotA = 0, slotB = 0;    // the colliders' record slots in the physics world
  uint32_t genA = 0, genB = 0;      // ... and their generations

  // Built in either order; the lower creation order becomes A.
  static TriggerPair Of(uint64_t order0, uint32_t slot0, uint32_t gen0, uint64_t order1, uint32_t slot1,
                        uint32_t gen1);
  bool SameKey(const TriggerPair& o) const { return orderA == o.orderA && orderB == o.orderB; }
  bool operator==(const TriggerPair& o) const = default;
  bool KeyLess(const TriggerPair& o) const {
    return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB;
  }
};

enum class TriggerEventKind { Enter, Stay, Exit };

struct TriggerEvent {
  TriggerEventKind kind;
  TriggerPair pair;
};

class TriggerPairTable {
 public:
  // `current` is sorted and deduplicated in place; the events go to `events`
  // (cleared first) in pair order. The table then holds `current`.
  void Update(std::vector<TriggerPair>& current, std::vector<TriggerEvent>& events);
  // Takes out every pair with this collider, appending them to `removed` in pair order.
  void Remove(uint32_t slot, std::vector<TriggerPair>& removed);
  const std::vector<TriggerPair>& pairs() const { return pairs_; }
  void Clear() {
    pairs_.clear();
    lastFoundHeld_ = false;
  }

 private:
  std::vector<TriggerPair> pairs_;  // sorted by key
  // The last step's overlaps as handed over: a step that finds the same ones in the same
  // order (the usual step) has them sorted already in pairs_.
  std::vector<TriggerPair> lastFound_;
  bool lastFoundHeld_ = false;  // pairs_ is lastFound_ sorted
};

}  // namespace bistro
