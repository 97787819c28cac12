/*
 * Checks which errand app::ChooseErrand picks and when app::ErrandDone calls it over. The first
 * tests build a small world with the fixture, look at it through app::SeeWorld and pass the view
 * to the policy; the spending tests fill an app::BotView by hand, so that coins and prices are set
 * directly. Many tests choose once, change the world, the view or what the cook carries, then
 * choose again or ask whether the first errand is done. Tests that loop over rows of cases start
 * each row from a fresh world or a newly built view, so no row depends on the one before.
 */
#include "app/bot/bot_policy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/bot/bot_view.h"
#include "bot_fixture.h"

namespace bistro::testing {
namespace {

using app::BotMemory;
using app::Errand;
using app::ErrandKind;

class BotPolicyTest : public BotFixture {
 protected:
  // Takes a new look at the world at each call, so a test can change something between two calls
  // and see the choice follow. Without an argument the bot remembers nothing from earlier errands.
  Errand Choose(const BotMemory& memory = {}) { return app::ChooseErrand(app::SeeWorld(*world), memory); }
};

struct EmptiestCase {
  const char* name;
  int burgerRaw, friesRaw;  // in each cooker's raw pile (of 8)
  FoodType expected;
};

TEST_F(BotPolicyTest, TheEmptiestCookerGetsRawFoodFromAPileThatHasIt) {
  // With 8 places in each raw pile, 1 against 6 means 7 free places against 2, so the burger
  // cooker wins. In the last row the burger cooker has no place left, and the fries cooker gets
  // food though it has only one free place.
  const EmptiestCase cases[] = {
      {"the burger cooker is emptier", 1, 6, FoodType::Burger},
      {"the fries cooker is emptier", 7, 2, FoodType::Fries},
      {"a tie goes to the first cooker", 3, 3, FoodType::Burger},
      {"a full cooker gets none", 8, 7, FoodType::Fries},
  };
  for (const EmptiestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own world: stations left from the row before would be candidates too.
    // Pointers to cookers from an earlier row must not be used after this.
    Fresh();
    CookAt({0, 0, 0});
    Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, c.burgerRaw);
    Cooker* fries = CookerAt("FriesCooker", FoodType::Fries, {6, 0, 8}, c.friesRaw);
    // The bay offers 4 of each food, so the choice depends on how full the cookers are and not on
    // what can be fetched.
    ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
    Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 4);
    Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 4);

    const Errand e = Choose();
    EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
    EXPECT_EQ(e.spot.name, "Bay");
    const Cooker* target = c.expected == FoodType::Burger ? burger : fries;
    // A fetch errand names two places: spot is where to walk now, forSpot is the raw pile the food
    // is meant for. A cooker's pile is known by the path of its stack's object.
    EXPECT_EQ(e.forSpot, target->rawStack->gameObject().Path());

    // With the raw food in hand, the same cooker is fed (a tie goes to the
    // nearer pile then, which the fries cooker's is).
    if (c.burgerRaw == c.friesRaw) target = fries;
    // Three items are in hand even in the row where the fries cooker has one free place; it is
    // still the one to feed, because the other cooker is full.
    Carry(c.expected, ItemType::Raw, 3);
    const Errand feed = Choose();
    EXPECT_EQ(feed.kind, ErrandKind::FeedCooker);
    EXPECT_EQ(feed.spot.name, target->rawStack->gameObject().Path());
  }
}

// A cooker cooks whatever raw item it is given: burger patties feed the pizza oven.
TEST_F(BotPolicyTest, AnyRawFoodFeedsAnyCooker) {
  CookAt({0, 0, 0});
  // The only cooker is for pizza and the only raw food is burger, so a policy that matched foods
  // would find nothing to fetch here.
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
  // Stays empty for the whole test. What makes it worth waiting at is the truck, whose unloading
  // stack it becomes below.
  ItemPool* bay = Pile("Bay", {2, 0, -4}, PoolType::Source, ItemType::Raw, 20);
  ItemPool* load = Pile("Load", {3, 0, -10}, PoolType::Source, ItemType::Raw, 20);
  Fill(load->stack.Get(), FoodType::Burger, ItemType::Raw, 6);
  GameObject* truckGo = world->CreateGameObject("Truck");
  auto* truck = truckGo->AddComponent<Truck>();
  // These two links are what sets the piles apart, since both are made as raw sources: one is
  // where the truck unloads, the other is its own load.
  truck->unloadedRawStack = bay->stack;
  truck->rawStack = load->stack;
  truck->rawItemPrefab = cooker->rawItemPrefab;

  Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
  EXPECT_EQ(e.spot.name, "Bay") << "the truck's own load is not a pile to take from";
  // If an empty bay ended the errand, the bot would drop it and choose the same one again at once.
  EXPECT_FALSE(app::ErrandDone(e, app::SeeWorld(*world))) << "it waits for the truck";

  // The crate is about 12.7 from the cook and the bay about 4.5, so the crate can win only because
  // it has food, not because it is near.
  ItemPool* crate = Pile("Crate", {-9, 0, -9}, PoolType::Source, ItemType::Raw, 20);
  Fill(crate->stack.Get(), FoodType::Burger, ItemType::Raw, 2);
  EXPECT_EQ(Choose().spot.name, "Crate") << "food in a pile now beats food on its way";
}

TEST_F(BotPolicyTest, AnOrderedDishGoesToTheTableThatOrderedIt) {
  CookAt({0, 0, 0});
  FakeTable* near = TableAt("TableNear", {2, 0, 0});
  FakeTable* far = TableAt("TableFar", {12, 0, 0});
  // The near table, 2 away, ordered another dish. The far one, 12 away, must win because its order
  // matches what is in hand.
  near->orders[Menu(FoodType::Fries)] = 1;
  far->orders[Menu(FoodType::Burger)] = 2;
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::Serve);
  // The place to walk to is the table's pool, a child object, hence the path with a slash.
  EXPECT_EQ(e.spot.name, "TableFar/Pool");

  // Served: the table waits for nothing the cook carries any more.
  far->orders.begin()->second = 0;
  // The order's entry is still in the map with a count of 0, so a zero has to read as no order.
  // The old errand is judged against a new look at the world.
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
}

TEST_F(BotPolicyTest, ADishIsFetchedOnlyForAnOrderNobodyCarriesYet) {
  CookAt({0, 0, 0});
  // The raw pile is full at 8, so feeding the cooker does not compete, and 2 cooked burgers are
  // ready from the start. Only the missing order can hold the fetch back.
  Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 2);
  FakeTable* table = TableAt("Table", {6, 0, 0});
  EXPECT_NE(Choose().kind, ErrandKind::FetchDish) << "nobody ordered";

  table->orders[Menu(FoodType::Burger)] = 1;
  const Errand fetch = Choose();
  EXPECT_EQ(fetch.kind, ErrandKind::FetchDish);
  EXPECT_EQ(fetch.spot.name, burger->cookedStack->gameObject().Path());

  // One burger in hand covers the order: it is served, not fetched again.
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  // One ordered and one carried leaves nothing to fetch, so the errand ends by the count in hand.
  EXPECT_TRUE(app::ErrandDone(fetch, app::SeeWorld(*world)));
  EXPECT_EQ(Choose().kind, ErrandKind::Serve);
}

TEST_F(BotPolicyTest, IdleCoinsAreCollectedAfterWaitingOrders) {
  CookAt({0, 0, 0});
  // A full raw pile leaves no feeding to do, and the one cooked burger is there for the order
  // placed at the end.
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 1);
  CoinGroup* far = CoinsAt({0, 0, 9});
  CoinGroup* near = CoinsAt({3, 0, 0});
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::CollectCoins);
  EXPECT_TRUE(e.walkOver);
  EXPECT_NEAR(e.spot.centre.x, 3, 1e-4f);
  // Only the front of the name is checked, because what follows the # differs from group to group.
  EXPECT_NE(e.spot.name.find("CoinGroup#"), std::string::npos);

  // Only the flag changes and the object stays in the world, so the view has to leave out a group
  // by its flag.
  near->collected = true;  // gone: the errand is over and the other group is next
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
  EXPECT_NEAR(Choose().spot.centre.z, 9, 1e-4f);

  // A table waiting for a ready dish comes first.
  TableAt("Table", {6, 0, 0})->orders[Menu(FoodType::Burger)] = 1;
  // The far coins still lie there, so the dish wins against a real alternative.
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
  // With 3 of 3 in hand the bin is chosen at once, at 0 seconds. With 2 of 5 it takes time: 1
  // second is too short, while exactly kUnwantedPatience is enough, so the limit itself counts as
  // reached.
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
    // There is no table in this world, so nobody can want the pizza.
    Carry(FoodType::Pizza, ItemType::Cooked, c.carried);
    BotMemory memory;
    memory.unwantedSeconds = c.unwantedSeconds;
    const Errand e = Choose(memory);
    // Rows that must not dump accept any other errand, since only the dumping is under test.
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
  // The key comes from the errand chosen without memory, so the test does not depend on how keys
  // are written. Both tables want the burger, which leaves the far one as the next choice.
  memory.avoid.insert(Choose().Key());
  EXPECT_EQ(Choose(memory).spot.name, "TableFar/Pool");
}

struct Pad {
  const char* name;
  app::BotSpendKind kind;
  int cost;
  // Has a default so that rows where it makes no difference can leave it out.
  app::BotOpens opens = app::BotOpens::Other;
};
constexpr app::BotSpendKind kUnlock = app::BotSpendKind::Unlock;
constexpr app::BotSpendKind kUpgrade = app::BotSpendKind::Upgrade;

struct SpendCase {
  const char* name;
  bool open;          // a table and a cooker are there (else: a fresh level, a cooker and no table)
  bool coinsLying;
  bool carryingOrdered;  // a dish the table waits for is in hand
  int coins;
  std::vector<Pad> pads;
  ErrandKind kind;
  // Left empty in rows that expect another errand, where it is not compared.
  const char* pad;  // spending: the pad chosen
};

// A hand-made view: the cook at the origin, a hungry cooker, a crate of raw food, maybe a table.
app::BotView ViewFor(const SpendCase& c) {
  app::BotView v;
  v.hasCook = true;
  v.capacity = 5;
  v.coins = c.coins;
  app::BotCooker cooker;
  cooker.rawPile.name = "Cooker/Raw";
  // With the raw pile empty and a crate at hand, fetching raw food is what remains when an open
  // level gives no reason to spend, serve or collect.
  cooker.rawMax = 8;
  v.cookers.push_back(cooker);
  app::BotRawSource crate;
  crate.spot.name = "Crate";
  crate.raw[app::kAnyRaw] = 5;
  v.rawSources.push_back(crate);
  // A table alone makes the level count as open here, even one that wants nothing; the cooker is
  // there either way.
  if (c.open) {
    app::BotTable table;
    table.pool.name = "Table/Pool";
    if (c.carryingOrdered) table.wants[FoodType::Burger] = 1;
    v.tables.push_back(table);
  }
  if (c.carryingOrdered) {
    v.carriedCooked[FoodType::Burger] = 1;
    v.carried = 1;
  }
  if (c.coinsLying) v.coinGroups.push_back({"CoinGroup#1", {3, 0, 0}});
  for (const Pad& p : c.pads) {
    app::BotSpendTarget t;
    t.spot.name = p.name;
    // All pads share one centre, so distance cannot decide between them; price, kind, what they
    // open and their order in the list can.
    t.spot.centre = {5, 0, 5};
    t.kind = p.kind;
    t.cost = p.cost;
    t.opens = p.opens;
    v.spendTargets.push_back(t);
  }
  return v;
}

TEST_F(BotPolicyTest, CoinsGoToTheCheapestPadTheWalletNearlyPaysFor) {
  // In an open level a pad qualifies from four fifths of its price: 40 coins do for 50, 39 do not,
  // and 30 do for 35 (28 needed) but not for 60 (48 needed). With nothing open that bar is gone,
  // so 10 coins go to a pad of 40, and a table at 12 beats a kitchen station at 10.
  const SpendCase cases[] = {
      {"the cheapest it pays for", true, false, false, 30,
       {{"TablePad", kUnlock, 50}, {"CookerUpgrade", kUpgrade, 20}, {"DrinksPad", kUnlock, 25}},
       ErrandKind::Spend, "CookerUpgrade"},
      {"four fifths of the price is enough: the part paid is kept", true, false, false, 40,
       {{"TablePad", kUnlock, 50}}, ErrandKind::Spend, "TablePad"},
      {"less than that: it serves on", true, false, false, 39, {{"TablePad", kUnlock, 50}}, ErrandKind::FetchRaw, ""},
      {"a pad it cannot nearly pay for is skipped for one it can", true, false, false, 30,
       {{"TablePad", kUnlock, 60}, {"CookerUpgrade", kUpgrade, 35}}, ErrandKind::Spend, "CookerUpgrade"},
      {"at one price an unlock comes first", true, false, false, 30,
       {{"CookerUpgrade", kUpgrade, 20}, {"TablePad", kUnlock, 20}}, ErrandKind::Spend, "TablePad"},
      {"two unlocks at one price: the first listed", true, false, false, 30,
       {{"Table2Pad", kUnlock, 20}, {"Table3Pad", kUnlock, 20}}, ErrandKind::Spend, "Table2Pad"},
      {"an empty wallet pours nothing", true, false, false, 0, {{"TablePad", kUnlock, 1}}, ErrandKind::FetchRaw, ""},
      {"a table waiting for the dish in hand comes first", true, false, true, 30, {{"TablePad", kUnlock, 20}},
       ErrandKind::Serve, ""},
      {"coins lying about are picked up first", true, true, false, 30, {{"TablePad", kUnlock, 20}},
       ErrandKind::CollectCoins, ""},
      {"nothing open: buying comes before feeding the cooker", false, false, false, 30, {{"TablePad", kUnlock, 20}},
       ErrandKind::Spend, "TablePad"},
      {"nothing open: whatever the price, the cheapest pad", false, false, false, 10,
       {{"TablePad", kUnlock, 50}, {"DrinksPad", kUnlock, 40}}, ErrandKind::Spend, "DrinksPad"},
      {"nothing open: a pad that opens the missing table comes before a cheaper station", false, false, false, 22,
       {{"SlushiePad", kUnlock, 10, app::BotOpens::Kitchen}, {"Table1Pad", kUnlock, 12, app::BotOpens::Table}},
       ErrandKind::Spend, "Table1Pad"},
      {"nothing open: the starting coins are collected first", false, true, false, 10, {{"TablePad", kUnlock, 50}},
       ErrandKind::CollectCoins, ""},
  };
  for (const SpendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const app::BotView view = ViewFor(c);
    EXPECT_EQ(app::NothingOpen(view), !c.open);
    const Errand e = app::ChooseErrand(view, {});
    // Compares names instead of enum values, so a failing row prints which errand was chosen.
    EXPECT_EQ(app::ErrandName(e.kind), std::string(app::ErrandName(c.kind)));
    if (c.kind == ErrandKind::Spend) {
      EXPECT_EQ(e.spot.name, c.pad);
    }
  }
}

TEST_F(BotPolicyTest, AnAvoidedPadIsPassedOverForTheNextCheapest) {
  // Thirty coins pay for both pads, so once the upgrade at 20 is avoided the table pad at 25 is
  // still within reach.
  const SpendCase c{"", true, false, false, 30, {{"CookerUpgrade", kUpgrade, 20}, {"TablePad", kUnlock, 25}},
                    ErrandKind::Spend, ""};
  const app::BotView view = ViewFor(c);
  BotMemory memory;
  memory.avoid.insert(app::ChooseErrand(view, {}).Key());
  EXPECT_EQ(app::ChooseErrand(view, memory).spot.name, "TablePad");
}

TEST_F(BotPolicyTest, PouringEndsWhenThePadIsPaidTheWalletIsEmptyOrThePadMovesUpALevel) {
  const SpendCase c{"", true, false, false, 30, {{"CookerUpgrade", kUpgrade, 20}}, ErrandKind::Spend, ""};
  app::BotView view = ViewFor(c);
  // The errand keeps the pad's level from the moment it is chosen. A different level later tells
  // it that the purchase went through, even though the pad is still there.
  view.spendTargets[0].level = 1;
  const Errand e = app::ChooseErrand(view, {});
  ASSERT_EQ(e.kind, ErrandKind::Spend);
  EXPECT_EQ(e.level, 1);
  EXPECT_FALSE(app::ErrandDone(e, view));
  // Three coins are below four fifths of 5, which is 4, so this pad would not be started now.
  // Pouring that has begun goes on regardless.
  view.spendTargets[0].cost = 5;
  view.coins = 3;
  EXPECT_FALSE(app::ErrandDone(e, view)) << "paying on, whatever is left";

  struct Change {
    const char* what;
    std::function<void(app::BotView&)> apply;
  };
  const Change changes[] = {
      {"paid: the pad is gone", [](app::BotView& v) { v.spendTargets.clear(); }},
      {"the wallet is empty", [](app::BotView& v) { v.coins = 0; }},
      {"upgraded: the next level is chosen afresh", [](app::BotView& v) { v.spendTargets[0].level = 2; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Each change works on its own copy, so it alone must end the errand; the unchanged view has
    // just been shown not to.
    app::BotView changed = view;
    change.apply(changed);
    EXPECT_TRUE(app::ErrandDone(e, changed));
  }
}

TEST_F(BotPolicyTest, WithoutACookThereIsNothingToDo) {
  // An empty cooker and coins on the floor would both give work to a cook, so Idle comes from the
  // missing cook alone.
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 0);
  CoinsAt({3, 0, 0});
  const app::BotView view = app::SeeWorld(*world);
  EXPECT_FALSE(view.hasCook);
  EXPECT_EQ(app::ChooseErrand(view, {}).kind, ErrandKind::Idle);
}

}  // namespace
}  // namespace bistro::testing
