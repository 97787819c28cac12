// A whole visit with the real table: the manager sends a customer, it walks over
// the floor, sits, orders, eats what is delivered, pays, walks off and is
// gone, and the table gets the next group from the queue.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "game/customers/food_manager.h"
#include "game/customers/table_pool.h"
#include "game/items/food.h"
#include "game/items/food_linker.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/levels/service_stats.h"

namespace bistro::testing {
namespace {

class CustomerServiceTest : public CustomerFixture {
 protected:
  void SetUp() override {
    CustomerFixture::SetUp();
    BakeFloor();
    burger = world->CreateGameObject("Burger")->AddComponent<Food>();
    burger->foodType = FoodType::Burger;
    dishTemplate = world->CreateTemplate("BurgerItem");
    auto* item = dishTemplate->AddComponent<StackItem>();
    item->itemType = ItemType::Cooked;
    item->foodType = FoodType::Burger;
    dishTemplate->AddComponent<FoodLinker>()->food = burger;
    auto* cooker = world->CreateGameObject("Cooker", &levelObject->transform())->AddComponent<Cooker>();
    cooker->SetEnabled(false);  // never cooks here: it only puts burgers on the menu
    cooker->cookedItemPrefab = dishTemplate;
    level->cookers.emplace_back(cooker);
    world->CreateGameObject("FoodManager")->AddComponent<FoodManager>();
    guest->eatTime = 0.6f;
  }
  Table* ServingTable(const Vector3& at) {
    Table* t = AddTable("Table1", at);
    auto* pile = t->gameObject().AddComponent<Stack>();
    pile->numHigh = 20;
    pile->maxNumItems = 20;
    auto* pool = world->CreateGameObject("Pool", &t->transform())->AddComponent<TablePool>();
    pool->stack = pile;
    pool->table = t;
    t->stack = pile;
    t->tablePool = pool;
    return t;
  }
  // The cook hands over everything that was ordered.
  int Deliver(Table* t) {
    int delivered = 0;
    for (auto& [food, count] : t->GetOrders()) {
      const int n = count;
      for (int i = 0; i < n; ++i) {
        auto* dish = world->Instantiate(*dishTemplate, t->transform().position(), math::kIdentity)
                         ->GetComponent<StackItem>();
        if (t->tablePool->AddItem(dish)) ++delivered;
      }
    }
    return delivered;
  }

  Food* burger = nullptr;
  GameObject* dishTemplate = nullptr;
};

TEST_F(CustomerServiceTest, AGroupIsSeatedServedAndGoneAndTheNextOneComes) {
  ExpectError("coinPrefab is not set");  // the stand-in table drops no coins
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 1;
  Table* table = ServingTable({0, 0, 4});
  CustomerManager* m = AddManager();
  RunFrames(2);
  ASSERT_EQ(table->customers.size(), 1u);
  const std::vector<Ref<Customer>> group = table->customers;
  EXPECT_EQ(m->customers.size(), 2u) << "two left: no refill";

  const bool ordered = RunUntil([&] { return table->hasOrdered; }, 15);
  ASSERT_TRUE(ordered) << "the first to sit down orders";
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const Ref<Customer>& c : group)
          if (c->state != Customer::State::AtTable) return false;
        return true;
      },
      15));
  for (const Ref<Customer>& c : group) {
    EXPECT_FALSE(c->agent->enabled());
    EXPECT_TRUE(c->obstacle->enabled());
    EXPECT_LT(math::Distance(Vector3{c->transform().position().x, 0, c->transform().position().z}, c->destPos),
              Customer::kArrivalDistance + 0.05f);
  }

  ASSERT_GT(Deliver(table), 0);
  ASSERT_TRUE(RunUntil([&] { return group[0]->state == Customer::State::Eating; }, 1)) << "the table feeds it";
  ASSERT_TRUE(RunUntil([&] { return ServiceStats::Of(*world).tablesPaid == 1; }, 30));
  for (const Ref<Customer>& c : group) {
    ASSERT_TRUE(c);
    EXPECT_EQ(c->state, Customer::State::Leaving);
  }
  // Nothing to pick up here (no coin template): the table is free at once and takes the next group.
  RunFrames(1);
  ASSERT_FALSE(table->customers.empty());
  EXPECT_NE(table->customers[0].Get(), group[0].Get());
  EXPECT_EQ(table->customers[0]->state, Customer::State::Walking);

  RunSeconds(Customer::kDestroyAfterLeave + 0.2f);
  for (const Ref<Customer>& c : group) EXPECT_FALSE(c) << "walked off and gone";
}

}  // namespace
}  // namespace bistro::testing
