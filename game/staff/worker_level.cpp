/*
 * Turns an upgrade index into an agent's speed and a pile's capacity.
 */
#include "game/staff/worker_level.h"

#include <algorithm>

namespace bistro {
namespace {

template <class T>
size_t ClampedIndex(const std::vector<T>& list, int i) {
  // Needs a non-empty list, since std::clamp requires its upper bound not below 0. With three
  // entries, index 5 reads entry 2 and -1 reads entry 0.
  return static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1));
}

}  // namespace

void ApplyWorkerLevel(int idx, NavMeshAgent* agent, Stack* pile, const std::vector<float>& speeds,
                      const std::vector<int>& sizes) {
  if (agent && !speeds.empty()) agent->speed = speeds[ClampedIndex(speeds, idx)];
  if (pile && !sizes.empty()) {
    const int size = sizes[ClampedIndex(sizes, idx)];
    pile->numHigh = size;
    pile->maxNumItems = size;
  }
}

}  // namespace bistro
