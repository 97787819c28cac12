// The table's pool offers itself for any wanted kind of food but takes only
// the exact dish of a line that is still open, counting it off the order the
// table shares with it.
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace bistro::testing {
namespace {

// Builds one order with an open burger line and a served fries line, plus a second burger
// definition that shares only its FoodType with the first.
class TablePoolTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    burger = MakeFood("Burger", FoodType::Burger);
    otherBurger = MakeFood("DeluxeBurger", FoodType::Burger);  // same kind, another definition
    fries = MakeFood("Fries", FoodType::Fries);
    table = MakeTable();
    RunFrames(1);
    OrderMap order;
    order[Ref<Food>(burger)] = 2;
    // A count of zero is a served line: it stays in the order but takes no more dishes.
    order[Ref<Food>(fries)] = 0;
    table->UpdateOrder(order);
    pool = table->tablePool.Get();
    // The pool gets the table's own map, not a copy, so what it counts off shows up in
    // GetOrders().
    pool->Setup(table->orders);
  }

  Food *burger, *otherBurger, *fries;
  Table* table = nullptr;
  TablePool* pool = nullptr;
};

TEST_F(TablePoolTest, IsASinkOfCookedItems) {
  EXPECT_EQ(pool->poolType, PoolType::Sink);
  EXPECT_EQ(pool->itemType, ItemType::Cooked);
}

TEST_F(TablePoolTest, OffersByKindButTakesOnlyTheExactDish) {
  StackItem* other = Dish(otherBurger);
  // The kind matches the open burger line, so the offer stands; AddItem then finds no line for
  // this definition and leaves both count and pile alone.
  EXPECT_TRUE(pool->CanAddItem(other));
  EXPECT_FALSE(pool->AddItem(other));
  EXPECT_EQ(Count(table->GetOrders(), burger), 2);
  EXPECT_EQ(table->stack->Count(), 0);

  StackItem* served = Dish(fries);  // a line already served
  EXPECT_FALSE(pool->CanAddItem(served));
  EXPECT_FALSE(pool->AddItem(served));
  EXPECT_FALSE(pool->AddItem(nullptr));
  EXPECT_FALSE(pool->CanAddItem(nullptr));
}

TEST_F(TablePoolTest, ADeliveryCountsOffTheSharedOrderAndRefreshesTheBoards) {
  auto* listener = world->CreateGameObject("Window")->AddComponent<FakeOrderListener>();
  pool->orderListener = listener;
  // Row 0 is the served fries line (hidden), row 1 the burgers.
  EXPECT_FALSE(table->orderUIRows[0]->activeSelf());
  EXPECT_EQ(table->countTexts[1]->text, "2");
  ASSERT_TRUE(pool->AddItem(Dish(burger)));
  EXPECT_EQ(Count(table->GetOrders(), burger), 1);
  EXPECT_EQ(Count(*pool->orders, burger), 1);
  EXPECT_EQ(table->countTexts[1]->text, "1");
  EXPECT_EQ(listener->updates, 1);
  EXPECT_EQ(table->stack->Count(), 1);

  ASSERT_TRUE(pool->AddItem(Dish(burger)));
  // The two burgers have brought the line from 2 to 0, so a third is turned away and the listener
  // stays at two updates.
  EXPECT_FALSE(pool->CanAddItem(Dish(burger)));
  EXPECT_FALSE(pool->AddItem(Dish(burger)));
  EXPECT_EQ(Count(table->GetOrders(), burger), 0);
  EXPECT_EQ(listener->updates, 2);
  EXPECT_FALSE(table->orderUIRows[1]->activeSelf());
}

TEST_F(TablePoolTest, AFullPileRefusesAndTheOrderStays) {
  // With no room at all even the first dish is refused. The count may drop only when the pile
  // takes the dish, or the group would lose one it never received.
  table->stack->maxNumItems = 0;
  EXPECT_FALSE(pool->AddItem(Dish(burger)));
  EXPECT_EQ(Count(table->GetOrders(), burger), 2);
}

TEST_F(TablePoolTest, AnItemWithoutAFoodDefinitionIsRefused) {
  // Kind and item type are set by hand but no Food is linked: enough for the offer, not for the
  // exact match.
  StackItem* plain = world->CreateGameObject("Plain")->AddComponent<StackItem>();
  plain->itemType = ItemType::Cooked;
  plain->foodType = FoodType::Burger;
  EXPECT_TRUE(pool->CanAddItem(plain));
  EXPECT_FALSE(pool->AddItem(plain));
}

TEST_F(TablePoolTest, APoolWithoutTableOrListenerStillCountsOff) {
  GameObject* g = world->CreateGameObject("Window");
  auto* pile = g->AddComponent<Stack>();
  auto* lone = g->AddComponent<TablePool>();
  lone->stack = pile;
  auto shared = std::make_shared<OrderMap>();
  (*shared)[Ref<Food>(fries)] = 1;
  lone->Setup(shared);
  ASSERT_TRUE(lone->AddItem(Dish(fries)));
  EXPECT_EQ(Count(*shared, fries), 0);
  // A null order leaves the pool with an empty map, so orders can still be dereferenced.
  lone->Setup(nullptr);
  EXPECT_TRUE(lone->orders->empty());
}

TEST_F(TablePoolTest, ADestroyedFoodDefinitionNeitherMatchesNorBreaksTheOrder) {
  StackItem* dish = Dish(burger);
  // The map still holds a key to the destroyed Food. The line is not erased, so the size stays 2
  // and UpdateUI has to get past it.
  world->DestroyImmediate(&burger->gameObject());
  EXPECT_FALSE(pool->CanAddItem(dish));
  EXPECT_FALSE(pool->AddItem(dish));
  table->UpdateUI();
  EXPECT_EQ(table->GetOrders().size(), 2u);
}

}  // namespace
}  // namespace bistro::testing
