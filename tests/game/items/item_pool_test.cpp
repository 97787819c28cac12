/*
 * Checks how a pool moves items to and from its pile: taking goes by the pool's item type, adding
 * is limited by the number of items, and a pool without a pile refuses both.
 */
#include "game/items/item_pool.h"

#include <gtest/gtest.h>

#include "items_fixture.h"

namespace bistro::testing {
namespace {

class ItemPoolTest : public ItemsFixture {};

TEST_F(ItemPoolTest, TakeGivesTheTopmostItemOfThePoolsKindOnly) {
  ItemPool* pool = Pool("Output", PoolType::Source, ItemType::Cooked);
  StackItem* lower = Item(ItemType::Cooked);
  pool->stack->AddItem(lower);
  // The raw item lies on top, so the take has to reach past it to the cooked one below.
  pool->stack->AddItem(Item(ItemType::Raw));
  EXPECT_EQ(pool->TakeItem(), lower);
  EXPECT_EQ(pool->TakeItem(), nullptr);  // the pile is not empty, but holds no cooked item
  EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ItemPoolTest, CanAddLooksOnlyAtTheCount) {
  ItemPool* pool = Pool("Input", PoolType::Sink, ItemType::Raw, 2);
  StackItem* coin = Item(ItemType::Coin);
  // A coin passes in a raw pool at 0 of 2 items and is refused at 2 of 2: its type plays no part.
  EXPECT_TRUE(pool->CanAddItem(coin));
  EXPECT_TRUE(pool->AddItem(Item(ItemType::Raw)));
  EXPECT_TRUE(pool->AddItem(Item(ItemType::Raw)));
  EXPECT_FALSE(pool->CanAddItem(coin));
  EXPECT_FALSE(pool->AddItem(coin));
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_EQ(pool->MaxCount(), 2);
}

TEST_F(ItemPoolTest, APoolWithoutAPileTakesAndGivesNothing) {
  ItemPool* pool = Pool("Broken", PoolType::Source, ItemType::Raw);
  pool->stack = nullptr;
  EXPECT_EQ(pool->TakeItem(), nullptr);
  EXPECT_FALSE(pool->AddItem(Item(ItemType::Raw)));
  EXPECT_FALSE(pool->CanAddItem(nullptr));
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->MaxCount(), 0);
}

}  // namespace
}  // namespace bistro::testing
