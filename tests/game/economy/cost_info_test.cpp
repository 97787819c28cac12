// The shared price table and its bounded lookup.
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/cost_info.h"

namespace bistro {
namespace {

using Prices = std::vector<int>;
// Copies a price list into a vector so that it can be compared with the literal lists below.
Prices Of(const CostInfo::Prices& p) { return Prices(p.begin(), p.end()); }

TEST(CostInfoTest, UnlockPrices) {
  EXPECT_EQ(CostInfo::waiterUnlockPrice, 20);
  EXPECT_EQ(CostInfo::unloaderUnlockPrice, 20);
  EXPECT_EQ(CostInfo::cookerUnlockPrice, 10);
  EXPECT_EQ(CostInfo::truckUnlockPrice, 10);
  EXPECT_EQ(CostInfo::drinkUnlockPrice, 10);
}

// The waiter and unloader share one set of prices, the cooker and truck another, so changing just
// one of them means giving it its own expected list here. The booth list starts at 25 and has no
// free first entry.
TEST(CostInfoTest, UpgradePricesByLevelIndex) {
  const Prices staff{0, 40, 80, 100, 120, 140, 180, 200, 220, 240};
  const Prices station{0, 20, 50, 100, 150, 200, 270, 350, 420, 500};
  EXPECT_EQ(Of(CostInfo::waiterUpgradePrices), staff);
  EXPECT_EQ(Of(CostInfo::unloaderUpgradePrices), staff);
  EXPECT_EQ(Of(CostInfo::cookerUpgradePrices), station);
  EXPECT_EQ(Of(CostInfo::truckUpgradePrices), station);
  EXPECT_EQ(Of(CostInfo::drinkUpgradePrices), (Prices{0, 15, 30, 50, 70, 95, 120, 150, 180, 220}));
  EXPECT_EQ(Of(CostInfo::idleBoothUpgrade), (Prices{25, 50, 75, 100, 125, 150, 175, 200, 225, 250}));
}

struct LookupCase {
  int idx;
  int price;
};

class PriceLookup : public ::testing::TestWithParam<LookupCase> {};

// Indexes outside the list are moved to the nearest end: 10 gives the last price, 500, and -1 the
// first, 0.
TEST_P(PriceLookup, StaysInsideTheList) {
  EXPECT_EQ(CostInfo::PriceAt(CostInfo::cookerUpgradePrices, GetParam().idx), GetParam().price);
}

// The list has ten prices, so 9 is its last valid index and 10 the first one past the end.
INSTANTIATE_TEST_SUITE_P(Table, PriceLookup,
                         ::testing::Values(LookupCase{0, 0}, LookupCase{1, 20}, LookupCase{9, 500},
                                           LookupCase{10, 500}, LookupCase{11, 500}, LookupCase{1000000, 500},
                                           LookupCase{-1, 0}, LookupCase{-1000000, 0}));

// With no first or last entry to fall back on, the lookup returns 0 whatever the index.
TEST(CostInfoTest, AnEmptyListCostsNothing) {
  EXPECT_EQ(CostInfo::PriceAt({}, 0), 0);
  EXPECT_EQ(CostInfo::PriceAt({}, 5), 0);
}

}  // namespace
}  // namespace bistro
