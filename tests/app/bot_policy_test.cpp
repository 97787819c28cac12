#include "app/bot/bot_policy.h"

#include <gtest/gtest.h>

#include "app/bot/bot_view.h"
#include "bot_fixture.h"

namespace bistro::testing {
namespace {

using app::BotMemory;
using app::Errand;
using app::ErrandKind;

class BotPolicyTest : public BotFixture {
 protected:
  void TearDown() override {
    app::SetBotSpendFinder(nullptr);
    BotFixture::TearDown();
  }
  Errand Choose(const BotMemory& memory = {}) { return app::ChooseErrand(app::SeeWorld(*world), memory); }
};

struct EmptiestCase {
  const char* name;
  int burgerRaw, friesRaw;  // in each cooker's raw pile (of 8)
  FoodType expected;
};

TEST_F(BotPolicyTest, TheEmptiestCookerGetsRawFoodFromAPileThatHasIt) {
  const EmptiestCase cases[] = {
      {"the burger cooker is emptier", 1, 6, FoodType::Burger},
      {"the fries cooker is emptier", 7, 2, FoodType::Fries},
      {"a tie goes to the first cooker", 3, 3, FoodType::Burger},
      {"a full cooker gets none", 8, 7, FoodType::Fries},
  };
  for (const EmptiestCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    CookAt({0, 0, 0});
    Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, c.burgerRaw);
    Cooker* fries = CookerAt("FriesCooker", FoodType::Fries, {6, 0, 8}, c.friesRaw);
    ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
    Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 4);
    Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 4);

    const Errand e = Choose();
    EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
    EXPECT_EQ(e.spot.name, "Bay");
    const Cooker* target = c.expected == FoodType::Burger ? burger : fries;
    EXPECT_EQ(e.forSpot, target->rawStack->gameObject().Path());

    // With the raw food in hand, the same cooker is fed (a tie goes to the
    // nearer pile then, which the fries cooker's is).
    if (c.burgerRaw == c.friesRaw) target = fries;
    Carry(c.expected, ItemType::Raw, 3);
    const Errand feed = Choose();
    EXPECT_EQ(feed.kind, ErrandKind::FeedCooker);
    EXPECT_EQ(feed.spot.name, target->rawStack->gameObject().Path());
  }
}

// A cooker cooks whatever raw item it is given: burger patties feed the pizza oven.
TEST_F(BotPolicyTest, AnyRawFoodFeedsAnyCooker) {
  CookAt({0, 0, 0});
  Cooker* pizza = CookerAt("PizzaCooker", FoodType::Pizza, {0, 0, 8}, 0);
  ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
  Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 4);
  const Errand fetch = Choose();
  EXPECT_EQ(fetch.kind, ErrandKind::FetchRaw);
  EXPECT_EQ(fetch.forSpot, pizza->rawStack->gameObject().Path());
  Carry(FoodType::Burger, ItemType::Raw, 3);
  const Errand feed = Choose();
  EXPECT_EQ(feed.kind, ErrandKind::FeedCooker);
  EXPECT_EQ(feed.spot.name, pizza->rawStack->gameObject().Path());
}

TEST_F(BotPolicyTest, AnEmptyTruckBayIsWaitedAtOnlyWhenNoPileHasTheFood) {
  CookAt({0, 0, 0});
  Cooker* cooker = CookerAt("BurgerCooker", FoodType::Burger, {0, 0, 8}, 0);
  ItemPool* bay = Pile("Bay", {2, 0, -4}, PoolType::Source, ItemType::Raw, 20);
  ItemPool* load = Pile("Load", {3, 0, -10}, PoolType::Source, ItemType::Raw, 20);
  Fill(load->stack.Get(), FoodType::Burger, ItemType::Raw, 6);
  GameObject* truckGo = world->CreateGameObject("Truck");
  auto* truck = truckGo->AddComponent<Truck>();
  truck->unloadedRawStack = bay->stack;
  truck->rawStack = load->stack;
  truck->rawItemPrefab = cooker->rawItemPrefab;

  Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
  EXPECT_EQ(e.spot.name, "Bay") << "the truck's own load is not a pile to take from";
  EXPECT_FALSE(app::ErrandDone(e, app::SeeWorld(*world))) << "it waits for the truck";

  ItemPool* crate = Pile("Crate", {-9, 0, -9}, PoolType::Source, ItemType::Raw, 20);
  Fill(crate->stack.Get(), FoodType::Burger, ItemType::Raw, 2);
  EXPECT_EQ(Choose().spot.name, "Crate") << "food in a pile now beats food on its way";
}

TEST_F(BotPolicyTest, AnOrderedDishGoesToTheTableThatOrderedIt) {
  CookAt({0, 0, 0});
  FakeTable* near = TableAt("TableNear", {2, 0, 0});
  FakeTable* far = TableAt("TableFar", {12, 0, 0});
  near->orders[Menu(FoodType::Fries)] = 1;
  far->orders[Menu(FoodType::Burger)] = 2;
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::Serve);
  EXPECT_EQ(e.spot.name, "TableFar/Pool");

  // Served: the table waits for nothing the cook carries any more.
  far->orders.begin()->second = 0;
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
}

TEST_F(BotPolicyTest, ADishIsFetchedOnlyForAnOrderNobodyCarriesYet) {
  CookAt({0, 0, 0});
  Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 2);
  FakeTable* table = TableAt("Table", {6, 0, 0});
  EXPECT_NE(Choose().kind, ErrandKind::FetchDish) << "nobody ordered";

  table->orders[Menu(FoodType::Burger)] = 1;
  const Errand fetch = Choose();
  EXPECT_EQ(fetch.kind, ErrandKind::FetchDish);
  EXPECT_EQ(fetch.spot.name, burger->cookedStack->gameObject().Path());

  // One burger in hand covers the order: it is served, not fetched again.
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  EXPECT_TRUE(app::ErrandDone(fetch, app::SeeWorld(*world)));
  EXPECT_EQ(Choose().kind, ErrandKind::Serve);
}

TEST_F(BotPolicyTest, IdleCoinsAreCollectedAfterWaitingOrders) {
  CookAt({0, 0, 0});
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 1);
  CoinGroup* far = CoinsAt({0, 0, 9});
  CoinGroup* near = CoinsAt({3, 0, 0});
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::CollectCoins);
  EXPECT_TRUE(e.walkOver);
  EXPECT_NEAR(e.spot.centre.x, 3, 1e-4f);
  EXPECT_NE(e.spot.name.find("CoinGroup#"), std::string::npos);

  near->collected = true;  // gone: the errand is over and the other group is next
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
  EXPECT_NEAR(Choose().spot.centre.z, 9, 1e-4f);

  // A table waiting for a ready dish comes first.
  TableAt("Table", {6, 0, 0})->orders[Menu(FoodType::Burger)] = 1;
  EXPECT_EQ(Choose().kind, ErrandKind::FetchDish);
  (void)far;
}

struct DumpCase {
  const char* name;
  int carried, capacity;
  float unwantedSeconds;
  bool dumps;
};

TEST_F(BotPolicyTest, ThingsNobodyTakesGoToTheBinWhenHandsAreFullOrAfterAWhile) {
  const DumpCase cases[] = {
      {"full hands", 3, 3, 0, true},
      {"room left, just picked up", 2, 5, 1, false},
      {"room left, unwanted a long time", 2, 5, app::kUnwantedPatience, true},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    CookAt({0, 0, 0}, c.capacity);
    BinAt({-5, 0, 0});
    Carry(FoodType::Pizza, ItemType::Cooked, c.carried);
    BotMemory memory;
    memory.unwantedSeconds = c.unwantedSeconds;
    const Errand e = Choose(memory);
    EXPECT_EQ(e.kind == ErrandKind::Dump, c.dumps);
    if (c.dumps) {
      EXPECT_EQ(e.spot.name, "GarbageCan");
    }
  }
}

TEST_F(BotPolicyTest, AnAvoidedPlaceIsPassedOver) {
  CookAt({0, 0, 0});
  TableAt("TableNear", {2, 0, 0})->orders[Menu(FoodType::Burger)] = 1;
  TableAt("TableFar", {9, 0, 0})->orders[Menu(FoodType::Burger)] = 1;
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  BotMemory memory;
  memory.avoid.insert(Choose().Key());
  EXPECT_EQ(Choose(memory).spot.name, "TableFar/Pool");
}

TEST_F(BotPolicyTest, CoinsGoToTheCheapestOpenSinkTheyPayFor) {
  CookAt({0, 0, 0});
  int wallet = 30;
  app::SetBotSpendFinder([&](World&, std::vector<app::BotSpendTarget>& out) {
    for (auto [name, cost] : {std::pair{"UnlockTable", 50}, {"UpgradeCooker", 20}, {"UnlockDrinks", 25}}) {
      app::BotSpendTarget t;
      t.spot.name = name;
      t.cost = cost;
      out.push_back(t);
    }
  });
  app::BotView view = app::SeeWorld(*world);
  view.coins = wallet;
  Errand e = app::ChooseErrand(view, {});
  EXPECT_EQ(e.kind, ErrandKind::Spend);
  EXPECT_EQ(e.spot.name, "UpgradeCooker");
  view.coins = 10;
  EXPECT_EQ(app::ChooseErrand(view, {}).kind, ErrandKind::Idle) << "nothing it can pay for yet";
  view.coins = 0;
  EXPECT_TRUE(app::ErrandDone(e, view));
}

TEST_F(BotPolicyTest, WithoutACookThereIsNothingToDo) {
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 0);
  CoinsAt({3, 0, 0});
  const app::BotView view = app::SeeWorld(*world);
  EXPECT_FALSE(view.hasCook);
  EXPECT_EQ(app::ChooseErrand(view, {}).kind, ErrandKind::Idle);
}

}  // namespace
}  // namespace bistro::testing
