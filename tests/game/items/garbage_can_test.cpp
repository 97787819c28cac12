/*
 * Follows an item from Dump to its destruction. The item is watched through a Ref, which tests
 * false once the object is gone, so the checks never touch a dead item.
 */
#include "game/items/garbage_can.h"

#include <gtest/gtest.h>

#include "items_fixture.h"

namespace bistro::testing {
namespace {

class GarbageCanTest : public ItemsFixture {};

TEST_F(GarbageCanTest, DumpedItemRisesFallsIntoTheBinAndIsDestroyed) {
  GarbageCan* bin = Bin({4, 0, 2});
  StackItem* item = Item(ItemType::Cooked, FoodType::Burger, "Item", true);
  Ref<GameObject> object(&item->gameObject());
  bin->Dump(item);
  EXPECT_FALSE(item->collider->enabled());
  float highest = -1;
  // The height is read behind a null check because the object can vanish between two samples.
  // Steps of 0.005 s are fine enough to catch the peak within 0.05.
  RunUntil(
      [&] {
        if (GameObject* g = object.Get()) highest = std::max(highest, g->transform().position().y);
        return !object;
      },
      1.0f, 0.005f);
  EXPECT_FALSE(object) << "destroyed when the flight ends";
  EXPECT_NEAR(highest, 3.0f, 0.05f);  // the peak: 3 above the bin
}

TEST_F(GarbageCanTest, LandsOnTheBinAfterAQuarterSecond) {
  GarbageCan* bin = Bin({4, 0, 2});
  StackItem* item = Item(ItemType::Raw);
  Ref<GameObject> object(&item->gameObject());
  bin->Dump(item);
  // 0.2 s is short of the quarter second and 0.3 s in total is past it, so the two checks bracket
  // the landing.
  RunSeconds(0.2f);
  ASSERT_TRUE(object);
  RunSeconds(0.1f);
  EXPECT_FALSE(object);
  bin->Dump(nullptr);  // nothing to do
}

}  // namespace
}  // namespace bistro::testing
