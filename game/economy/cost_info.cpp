/*
 * Looks up prices by clamped index: with ten entries, index 12 reads entry 9.
 */
#include "game/economy/cost_info.h"

#include <algorithm>

namespace bistro {

int CostInfo::PriceAt(std::span<const int> prices, int idx) {
  // Must come first: an empty list would make last -1, and std::clamp needs a low bound not above
  // the high one.
  if (prices.empty()) return 0;
  const int last = static_cast<int>(prices.size()) - 1;
  return prices[static_cast<size_t>(std::clamp(idx, 0, last))];
}

}  // namespace bistro
