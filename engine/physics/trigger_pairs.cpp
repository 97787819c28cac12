/*
 * Turns each step's overlap list into Enter, Stay and Exit events by merging it, sorted by
 * creation order, with the pairs held from the step before. That merge relies on pairs_ being
 * sorted and free of repeats, which both Update and Remove preserve.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>

namespace bistro {

TriggerPair TriggerPair::Of(uint64_t order0, uint32_t slot0, uint32_t gen0, uint64_t order1, uint32_t slot1,
                            uint32_t gen1) {
  TriggerPair p;
  if (order0 > order1) {
    std::swap(order0, order1);
    std::swap(slot0, slot1);
    std::swap(gen0, gen1);
  }
  p.orderA = order0;
  p.orderB = order1;
  p.slotA = slot0;
  p.slotB = slot1;
  p.genA = gen0;
  p.genB = gen1;
  return p;
}

void TriggerPairTable::Update(std::vector<TriggerPair>& current, std::vector<TriggerEvent>& events) {
  events.clear();
  // Equal lists in equal order mean nothing began or ended, so the sorted copy in pairs_ stands in
  // for a new sort and the merge yields only Stay.
  if (lastFoundHeld_ && current == lastFound_) {
    current = pairs_;
  } else {
    lastFound_ = current;
    lastFoundHeld_ = true;
    auto less = [](const TriggerPair& a, const TriggerPair& b) { return a.KeyLess(b); };
    std::sort(current.begin(), current.end(), less);
    current.erase(std::unique(current.begin(), current.end(),
                              [](const TriggerPair& a, const TriggerPair& b) { return a.SameKey(b); }),
                  current.end());
  }
  // With 1-2 and 1-4 held and 1-2 and 3-4 found, the walk gives Stay 1-2, Exit 1-4, Enter 3-4.
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current.size()) {
    if (j == current.size() || (i < pairs_.size() && pairs_[i].KeyLess(current[j]))) {
      events.push_back({TriggerEventKind::Exit, pairs_[i++]});
    } else if (i == pairs_.size() || current[j].KeyLess(pairs_[i])) {
      events.push_back({TriggerEventKind::Enter, current[j++]});
    } else {
      events.push_back({TriggerEventKind::Stay, current[j]});
      ++i;
      ++j;
    }
  }
  pairs_.swap(current);
}

void TriggerPairTable::Remove(uint32_t slot, std::vector<TriggerPair>& removed) {
  // Stable, so the kept pairs need no new sort.
  auto keep = std::stable_partition(pairs_.begin(), pairs_.end(),
                                    [slot](const TriggerPair& p) { return p.slotA != slot && p.slotB != slot; });
  removed.insert(removed.end(), keep, pairs_.end());
  pairs_.erase(keep, pairs_.end());
  lastFoundHeld_ = false;  // pairs_ no longer matches it
}

}  // namespace bistro
