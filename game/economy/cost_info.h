// CostInfo: the shared price table of stations and workers. Unlock pads that
// guard one of these charge its unlock price instead of their scene price;
// upgrade pads charge the upgrade list of their station, entry i being the
// price of reaching level index i (a pad starts at index 0, so entry 0 is
// never charged).
#pragma once

#include <array>
#include <span>

namespace bistro {

class CostInfo {
 public:
  using Prices = std::array<int, 10>;

  static constexpr int waiterUnlockPrice = 20;
  static constexpr Prices waiterUpgradePrices{0, 40, 80, 100, 120, 140, 180, 200, 220, 240};
  static constexpr int unloaderUnlockPrice = 20;
  static constexpr Prices unloaderUpgradePrices{0, 40, 80, 100, 120, 140, 180, 200, 220, 240};
  static constexpr int cookerUnlockPrice = 10;
  static constexpr Prices cookerUpgradePrices{0, 20, 50, 100, 150, 200, 270, 350, 420, 500};
  static constexpr int truckUnlockPrice = 10;
  static constexpr Prices truckUpgradePrices{0, 20, 50, 100, 150, 200, 270, 350, 420, 500};
  static constexpr int drinkUnlockPrice = 10;
  static constexpr Prices drinkUpgradePrices{0, 15, 30, 50, 70, 95, 120, 150, 180, 220};
  static constexpr Prices idleBoothUpgrade{25, 50, 75, 100, 125, 150, 175, 200, 225, 250};

  // The price of level index `idx` from `prices`: past the end the last entry,
  // below 0 the first, so a pad with more levels than the list never reads
  // outside it. 0 for an empty list.
  static int PriceAt(std::span<const int> prices, int idx);
};

}  // namespace bistro
