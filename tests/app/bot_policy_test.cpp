/*
 * Checks which errand the bot picks, when that errand counts as over, and when a more pressing one
 * may interrupt it. The first tests build real objects in a world and let SeeWorld turn them into
 * a view, while most later ones fill a BotView by hand so that distances, patience and coins are
 * exact numbers. A typical test calls ChooseErrand, changes the world or the view, then asks
 * ErrandDone or chooses again. BotMemory carries what a single view cannot show: places to avoid,
 * how long the load has been unwanted, and how long ago a group left unserved.
 */
#include "app/bot/bot_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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
  // Takes a new look at the world on each call, so a test can change an object and choose again
  // without refreshing anything. Tests that hold a BotView themselves call app::ChooseErrand
  // directly.
  Errand Choose(const BotMemory& memory = {}) { return app::ChooseErrand(app::SeeWorld(*world), memory); }
};

struct EmptiestCase {
  const char* name;
  int burgerRaw, friesRaw;  // in each cooker's raw pile (of 8)
  // The cooker that fetched food must be meant for. On a tie the feeding half of the test expects
  // the other cooker, so this value does not cover both halves.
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
    // Each row builds its own kitchen under the same object names, so cookers left over from the
    // row before would spoil the choice.
    Fresh();
    CookAt({0, 0, 0});
    // Both cookers stand 10 m from the cook (6 across, 8 ahead), so distance cannot decide which
    // one food is fetched for. In the first row the burger cooker has room for 7 and the fries
    // cooker for 2, so burger wins.
    Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, c.burgerRaw);
    Cooker* fries = CookerAt("FriesCooker", FoodType::Fries, {6, 0, 8}, c.friesRaw);
    ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
    // The bay holds both foods, so the choice depends on the cookers and not on what happens to be
    // in stock.
    Fill(bay->stack.Get(), FoodType::Burger, ItemType::Raw, 4);
    Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 4);

    const Errand e = Choose();
    EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
    EXPECT_EQ(e.spot.name, "Bay");
    const Cooker* target = c.expected == FoodType::Burger ? burger : fries;
    // A fetching errand has two places: spot is the pile to take from, forSpot the raw pile the
    // food is meant for. Once the food is in hand, the cooker's raw pile becomes the spot itself.
    EXPECT_EQ(e.forSpot, target->rawStack->gameObject().Path());

    // With the raw food in hand, the same cooker is fed (a tie goes to the
    // nearer pile then, which the fries cooker's is).
    if (c.burgerRaw == c.friesRaw) target = fries;
    // Three items leave the hands short of the default load, and in the last row the fries cooker
    // has room for just one of them, yet feeding it is still the right errand.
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
  // Only burger patties are in stock and the only cooker makes pizza, so a policy that matched raw
  // food to the cooker's dish would find nothing to fetch here.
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
  // The bay stays empty for the whole test. It is chosen first because the truck unloads into it,
  // not because it holds anything.
  ItemPool* bay = Pile("Bay", {2, 0, -4}, PoolType::Source, ItemType::Raw, 20);
  ItemPool* load = Pile("Load", {3, 0, -10}, PoolType::Source, ItemType::Raw, 20);
  Fill(load->stack.Get(), FoodType::Burger, ItemType::Raw, 6);
  GameObject* truckGo = world->CreateGameObject("Truck");
  auto* truck = truckGo->AddComponent<Truck>();
  // Bay and Load are both source piles of raw items, and these two links are what tells them
  // apart: unloadedRawStack is where food may be taken, rawStack is the truck's own load. Without
  // them the 6 burgers on Load would look like the best pile.
  truck->unloadedRawStack = bay->stack;
  truck->rawStack = load->stack;
  truck->rawItemPrefab = cooker->rawItemPrefab;

  Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::FetchRaw);
  EXPECT_EQ(e.spot.name, "Bay") << "the truck's own load is not a pile to take from";
  EXPECT_FALSE(app::ErrandDone(e, app::SeeWorld(*world))) << "it waits for the truck";

  // The crate is nearly 13 m from the cook and the bay about 4.5 m, and it holds just 2 items, so
  // stock on hand has to outweigh both distance and amount.
  ItemPool* crate = Pile("Crate", {-9, 0, -9}, PoolType::Source, ItemType::Raw, 20);
  Fill(crate->stack.Get(), FoodType::Burger, ItemType::Raw, 2);
  EXPECT_EQ(Choose().spot.name, "Crate") << "food in a pile now beats food on its way";
}

TEST_F(BotPolicyTest, AnOrderedDishGoesToTheTableThatOrderedIt) {
  CookAt({0, 0, 0});
  FakeTable* near = TableAt("TableNear", {2, 0, 0});
  FakeTable* far = TableAt("TableFar", {12, 0, 0});
  // The nearer table waits for a dish the cook does not carry, so picking by distance alone would
  // send the burger to the wrong table.
  near->orders[Menu(FoodType::Fries)] = 1;
  far->orders[Menu(FoodType::Burger)] = 2;
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::Serve);
  // The errand's spot is the table's pool, where dishes are dropped, and not the table object.
  EXPECT_EQ(e.spot.name, "TableFar/Pool");

  // Served: the table waits for nothing the cook carries any more.
  far->orders.begin()->second = 0;
  // The order stays in the map with a count of zero, so a zero must read as no order at all.
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
}

TEST_F(BotPolicyTest, ADishIsFetchedOnlyForAnOrderNobodyCarriesYet) {
  CookAt({0, 0, 0});
  // The raw pile is full at 8 and two burgers are ready, so the cooker needs no feeding and the
  // dishes are there to be taken. Whatever stops the cook from fetching one is the lack of an
  // order.
  Cooker* burger = CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 2);
  FakeTable* table = TableAt("Table", {6, 0, 0});
  EXPECT_NE(Choose().kind, ErrandKind::FetchDish) << "nobody ordered";

  table->orders[Menu(FoodType::Burger)] = 1;
  const Errand fetch = Choose();
  EXPECT_EQ(fetch.kind, ErrandKind::FetchDish);
  EXPECT_EQ(fetch.spot.name, burger->cookedStack->gameObject().Path());

  // One burger in hand covers the order: it is served, not fetched again.
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  // The table still waits for its burger at this point. Fetching ends because one ordered minus
  // one carried leaves nothing to fetch, not because the order has gone.
  EXPECT_TRUE(app::ErrandDone(fetch, app::SeeWorld(*world)));
  EXPECT_EQ(Choose().kind, ErrandKind::Serve);
}

TEST_F(BotPolicyTest, IdleCoinsAreCollectedAfterWaitingOrders) {
  CookAt({0, 0, 0});
  // A ready burger without a table to want it must not draw the cook away from the coins. The full
  // raw pile rules out feeding as a rival errand too.
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 8, 1);
  CoinGroup* far = CoinsAt({0, 0, 9});
  CoinGroup* near = CoinsAt({3, 0, 0});
  const Errand e = Choose();
  EXPECT_EQ(e.kind, ErrandKind::CollectCoins);
  // Coins are picked up by passing over them, and walkOver marks the errand as that kind.
  EXPECT_TRUE(e.walkOver);
  EXPECT_NEAR(e.spot.centre.x, 3, 1e-4f);
  // The test pins just the start of the name. What follows the # sign tells groups apart and is
  // left open.
  EXPECT_NE(e.spot.name.find("CoinGroup#"), std::string::npos);

  near->collected = true;  // gone: the errand is over and the other group is next
  EXPECT_TRUE(app::ErrandDone(e, app::SeeWorld(*world)));
  EXPECT_NEAR(Choose().spot.centre.z, 9, 1e-4f);

  // A table waiting for a ready dish comes first.
  TableAt("Table", {6, 0, 0})->orders[Menu(FoodType::Burger)] = 1;
  EXPECT_EQ(Choose().kind, ErrandKind::FetchDish);
  (void)far;
}

// One load of pizza that no table wants, since these rows have no tables. Only the fullness of the
// hands and the waiting time differ.
struct DumpCase {
  const char* name;
  int carried, capacity;
  float unwantedSeconds;
  bool dumps;
};

TEST_F(BotPolicyTest, ThingsNobodyTakesGoToTheBinWhenHandsAreFullOrAfterAWhile) {
  // Either condition is enough by itself. Full hands (3 of 3) dump at once with no waiting, while
  // 2 of 5 are kept after one second and dumped when the wait is exactly kUnwantedPatience, so the
  // limit itself already counts.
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
    // The waiting time comes from memory because a view is one moment and cannot tell how long the
    // load has been unwanted.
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
  // The first choice has to be TableNear for this test to pass: had it been TableFar, avoiding it
  // would leave TableNear. What is remembered is the errand's key, not its spot or name.
  memory.avoid.insert(Choose().Key());
  EXPECT_EQ(Choose(memory).spot.name, "TableFar/Pool");
}

// A short form of a spend target for the rows below; ViewFor copies it into the view.
struct Pad {
  const char* name;
  app::BotSpendKind kind;
  int cost;
  app::BotOpens opens = app::BotOpens::Other;
  // False stands for an upgrade that would have no effect. The policy must pass it over even when
  // it is the cheapest on offer.
  bool changes = true;
};
constexpr app::BotSpendKind kUnlock = app::BotSpendKind::Unlock;
constexpr app::BotSpendKind kUpgrade = app::BotSpendKind::Upgrade;
// A video pad takes no coins, so its cost of 1 in the rows below is not a price: it is visited
// with an empty wallet and loses to a pad that can be poured into.
constexpr app::BotSpendKind kVideo = app::BotSpendKind::Video;

struct SpendCase {
  const char* name;
  bool open;          // a table and a cooker are there (else: a fresh level, a cooker and no table)
  bool coinsLying;
  bool carryingOrdered;  // a dish the table waits for is in hand
  int coins;
  std::vector<Pad> pads;
  // The errand expected. FetchRaw is the fallback in these rows, as ViewFor provides both a hungry
  // cooker and a crate of raw food.
  ErrandKind kind;
  // Compared only when kind is Spend, so the other rows leave it blank.
  const char* pad;  // spending: the pad chosen
  bool tableLeaving = false;    // the table waits for fries with seconds of patience left
  // The huge default means that no group has left lately, so new tables are not held back unless a
  // row says otherwise.
  float sinceLeft = 1e9f;       // seconds since a group last left unserved
};

// A hand-made view: the cook at the origin, a hungry cooker, a crate of raw food, maybe a table.
app::BotView ViewFor(const SpendCase& c) {
  app::BotView v;
  v.hasCook = true;
  v.capacity = 5;
  v.coins = c.coins;
  app::BotCooker cooker;
  // The raw count is not set here, so against a limit of 8 the cooker has room and there is work
  // to fall back on when no pad is worth a visit.
  cooker.rawPile.name = "Cooker/Raw";
  cooker.rawMax = 8;
  v.cookers.push_back(cooker);
  app::BotRawSource crate;
  crate.spot.name = "Crate";
  crate.raw[app::kAnyRaw] = 5;
  v.rawSources.push_back(crate);
  if (c.open) {
    app::BotTable table;
    table.pool.name = "Table/Pool";
    // The table wants exactly the one burger put in hand further down. Both halves depend on the
    // same flag, so the dish can never be in hand without an order for it.
    if (c.carryingOrdered) table.wants[FoodType::Burger] = 1;
    if (c.tableLeaving) {
      // No cooker in this view has fries ready, so the cook cannot serve this order. The row tests
      // just the effect of a table short of time on other errands.
      table.wants[FoodType::Fries] = 1;
      table.patience = 5;
    }
    v.tables.push_back(table);
  }
  if (c.carryingOrdered) {
    v.carriedCooked[FoodType::Burger] = 1;
    // The total is kept next to the per-dish counts and is not derived from them, so the two have
    // to be set together.
    v.carried = 1;
  }
  if (c.coinsLying) v.coinGroups.push_back({"CoinGroup#1", {3, 0, 0}});
  for (const Pad& p : c.pads) {
    app::BotSpendTarget t;
    t.spot.name = p.name;
    // All pads share one place, about 7 m from the cook, so distance cannot decide between them.
    // Price, kind, what they open and list order are left to do so.
    t.spot.centre = {5, 0, 5};
    t.kind = p.kind;
    t.cost = p.cost;
    t.opens = p.opens;
    t.changes = p.changes;
    v.spendTargets.push_back(t);
  }
  return v;
}

// Together the rows fix a precedence. A table about to leave holds back spending, even on the
// exit. Otherwise an exit within reach comes before the dish in hand, that dish before other pads,
// and those pads before coins lying about. With nothing open, loose coins come first and then a
// pad, whatever its price. An exit or a worker's unlock that is out of reach blocks cheaper pads,
// so that the coins are saved.
TEST_F(BotPolicyTest, CoinsGoToTheCheapestPadTheWalletNearlyPaysFor) {
  // Nearly paying means holding at least four fifths of the price. A pad for 50 needs 40, so 40
  // coins start it and 39 do not. A pad for 60 needs 48 and is skipped with 30 coins, while one
  // for 35 needs 28 and is taken. The worker's pad for 20 needs 16: 18 coins buy it, and 12 are
  // saved although they would pay for the upgrade at 10.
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
      {"no table about to leave: a pad it pays for comes before coins lying about", true, true, false, 30,
       {{"TablePad", kUnlock, 20}}, ErrandKind::Spend, "TablePad"},
      {"a table about to leave: coins lying about come before pouring", true, true, false, 30,
       {{"TablePad", kUnlock, 20}}, ErrandKind::CollectCoins, "", true},
      {"a worker's unlock comes before a cheaper pad", true, false, false, 18,
       {{"CookerUpgrade", kUpgrade, 10}, {"UnloaderPad", kUnlock, 20, app::BotOpens::Staff}}, ErrandKind::Spend,
       "UnloaderPad"},
      {"a worker's unlock it cannot nearly pay for is saved for", true, false, false, 12,
       {{"CookerUpgrade", kUpgrade, 10}, {"UnloaderPad", kUnlock, 20, app::BotOpens::Staff}}, ErrandKind::FetchRaw,
       ""},
      {"an upgrade that changes nothing is passed over", true, false, false, 30,
       {{"WaiterUpgrade", kUpgrade, 10, app::BotOpens::Staff, false}, {"CookerUpgrade", kUpgrade, 25}},
       ErrandKind::Spend, "CookerUpgrade"},
      {"a new table waits while groups have left lately", true, false, false, 30,
       {{"Table3Pad", kUnlock, 20, app::BotOpens::Table}, {"CookerUpgrade", kUpgrade, 25}}, ErrandKind::Spend,
       "CookerUpgrade", false, app::kKeepUpSeconds / 2},
      {"a new table is bought once service keeps up", true, false, false, 30,
       {{"Table3Pad", kUnlock, 20, app::BotOpens::Table}, {"CookerUpgrade", kUpgrade, 25}}, ErrandKind::Spend,
       "Table3Pad", false, app::kKeepUpSeconds},
      {"nothing open: buying comes before feeding the cooker", false, false, false, 30, {{"TablePad", kUnlock, 20}},
       ErrandKind::Spend, "TablePad"},
      {"nothing open: whatever the price, the cheapest pad", false, false, false, 10,
       {{"TablePad", kUnlock, 50}, {"DrinksPad", kUnlock, 40}}, ErrandKind::Spend, "DrinksPad"},
      {"nothing open: a pad that opens the missing table comes before a cheaper station", false, false, false, 22,
       {{"SlushiePad", kUnlock, 10, app::BotOpens::Kitchen}, {"Table1Pad", kUnlock, 12, app::BotOpens::Table}},
       ErrandKind::Spend, "Table1Pad"},
      {"nothing open: the starting coins are collected first", false, true, false, 10, {{"TablePad", kUnlock, 50}},
       ErrandKind::CollectCoins, ""},
      {"the cook's carry pad is a coin sink like any pad", true, false, false, 30,
       {{"TablePad", kUnlock, 50}, {"MainPlayerUpgradable2", kUpgrade, 25}}, ErrandKind::Spend,
       "MainPlayerUpgradable2"},
      {"the tips pad takes no coins: they go to a pad that does", true, false, false, 30,
       {{"TipsUpgradable", kVideo, 1}, {"CookerUpgrade", kUpgrade, 25}}, ErrandKind::Spend, "CookerUpgrade"},
      {"nothing to pour: the armed tips pad is visited", true, false, false, 0, {{"TipsUpgradable", kVideo, 1}},
       ErrandKind::Spend, "TipsUpgradable"},
      {"a table about to leave: the tips pad waits", true, false, false, 0, {{"TipsUpgradable", kVideo, 1}},
       ErrandKind::FetchRaw, "", true},
      {"nothing open: the tips pad is no way to open something", false, false, false, 10,
       {{"TipsUpgradable", kVideo, 1}, {"TablePad", kUnlock, 50}}, ErrandKind::Spend, "TablePad"},
      {"the exit with its stars comes before the dish in hand", true, false, true, 100,
       {{"TablePad", kUnlock, 20}, {"ExitPad", kUnlock, 100, app::BotOpens::Exit}}, ErrandKind::Spend, "ExitPad"},
      {"a paid exit is walked onto with an empty wallet", true, false, false, 0,
       {{"ExitPad", kUnlock, 0, app::BotOpens::Exit}}, ErrandKind::Spend, "ExitPad"},
      {"an exit it cannot nearly pay for is saved for: nothing else is bought", true, false, false, 30,
       {{"CookerUpgrade", kUpgrade, 20}, {"ExitPad", kUnlock, 100, app::BotOpens::Exit}}, ErrandKind::FetchRaw, ""},
      {"a table about to leave comes before the exit", true, true, false, 100,
       {{"ExitPad", kUnlock, 100, app::BotOpens::Exit}}, ErrandKind::CollectCoins, "", true},
  };
  for (const SpendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const app::BotView view = ViewFor(c);
    // Confirms that the view means what the row says before the choice is judged. Rows with
    // nothing open follow different spending rules, so a mismatch here would make the later checks
    // misleading.
    EXPECT_EQ(app::NothingOpen(view), !c.open);
    BotMemory memory;
    // Taken from the row because a view does not record when a group last left. At half of
    // kKeepUpSeconds a new table is still held back; at exactly kKeepUpSeconds it is bought.
    memory.sinceLeftUnserved = c.sinceLeft;
    const Errand e = app::ChooseErrand(view, memory);
    // Comparing names makes a failure print readable errands, and turning one side into a
    // std::string makes it a comparison of text.
    EXPECT_EQ(app::ErrandName(e.kind), std::string(app::ErrandName(c.kind)));
    if (c.kind == ErrandKind::Spend) {
      EXPECT_EQ(e.spot.name, c.pad);
    }
  }
}

TEST_F(BotPolicyTest, ATipsVisitLastsUntilTheStepIsTakenOrThePadDisarms) {
  // ViewFor reads neither the row's name nor its expected kind and pad, so those fields are just
  // filled in here and in the tests below.
  const SpendCase c{"", true, false, false, 0, {{"TipsUpgradable", kVideo, 1}}, ErrandKind::Spend, ""};
  app::BotView view = ViewFor(c);
  const Errand e = app::ChooseErrand(view, {});
  ASSERT_EQ(e.kind, ErrandKind::Spend);
  EXPECT_FALSE(app::ErrandDone(e, view)) << "an empty wallet does not end a video visit";
  // The errand remembers the pad's level from when it was chosen, so a different level in the view
  // shows that the step was taken.
  view.spendTargets[0].level = 1;
  EXPECT_TRUE(app::ErrandDone(e, view)) << "the step is taken";
  view.spendTargets.clear();
  EXPECT_TRUE(app::ErrandDone(e, view)) << "disarmed";
}

TEST_F(BotPolicyTest, TheExitsErrandLastsUntilItIsGone) {
  // Price and wallet are both zero. For an ordinary pad an empty wallet ends the errand, but the
  // exit still has to be stepped on, so the visit must go on until the pad has gone from the view.
  const SpendCase c{"", true, false, false, 0, {{"ExitPad", kUnlock, 0, app::BotOpens::Exit}}, ErrandKind::Spend, ""};
  app::BotView view = ViewFor(c);
  const Errand e = app::ChooseErrand(view, {});
  ASSERT_EQ(e.spot.name, "ExitPad");
  EXPECT_FALSE(app::ErrandDone(e, view)) << "paid: the step onto it is still to come";
  view.spendTargets.clear();  // completed: the pad is off
  EXPECT_TRUE(app::ErrandDone(e, view));
}

TEST_F(BotPolicyTest, AnAvoidedPadIsPassedOverForTheNextCheapest) {
  const SpendCase c{"", true, false, false, 30, {{"CookerUpgrade", kUpgrade, 20}, {"TablePad", kUnlock, 25}},
                    ErrandKind::Spend, ""};
  const app::BotView view = ViewFor(c);
  BotMemory memory;
  // With 30 coins either pad is affordable, so the first choice is the upgrade at 20. Once its key
  // is avoided, the unlock at 25 is next.
  memory.avoid.insert(app::ChooseErrand(view, {}).Key());
  EXPECT_EQ(app::ChooseErrand(view, memory).spot.name, "TablePad");
}

TEST_F(BotPolicyTest, PouringEndsWhenThePadIsPaidTheWalletIsEmptyOrThePadMovesUpALevel) {
  const SpendCase c{"", true, false, false, 30, {{"CookerUpgrade", kUpgrade, 20}}, ErrandKind::Spend, ""};
  app::BotView view = ViewFor(c);
  // Set before choosing so that the errand records level 1. A recorded level other than the
  // default shows that it was really copied from the pad.
  view.spendTargets[0].level = 1;
  const Errand e = app::ChooseErrand(view, {});
  ASSERT_EQ(e.kind, ErrandKind::Spend);
  EXPECT_EQ(e.level, 1);
  EXPECT_FALSE(app::ErrandDone(e, view));
  // With 3 coins against a price of 5 the wallet is below four fifths (4), so this pad would not
  // be started now. That limit governs the start alone: a pour under way goes on until the coins
  // run out.
  view.spendTargets[0].cost = 5;
  view.coins = 3;
  EXPECT_FALSE(app::ErrandDone(e, view)) << "paying on, whatever is left";

  // One way for a pour to end. Each is applied by itself, so none of them can pass thanks to
  // another.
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
    // A copy keeps the shared view at level 1 with 3 coins, a state in which the errand is known
    // to be still running.
    app::BotView changed = view;
    change.apply(changed);
    EXPECT_TRUE(app::ErrandDone(e, changed));
  }
}

// Hand-made views for the service rules: spots are 2.2 m squares round their centres.
app::BotSpot SpotAt(const std::string& name, float x, float z) {
  app::BotSpot s;
  s.name = name;
  s.centre = {x, 0, z};
  // The square matters to rules that ask whether a walk crosses a place, and the centre to
  // distances. A spot at x 3 reaches from 1.9 to 4.1.
  s.min = {x - 1.1f, 0, z - 1.1f};
  s.max = {x + 1.1f, 2, z + 1.1f};
  return s;
}

app::BotTable TableView(const std::string& name, float x, float z, std::map<FoodType, int> wants, float patience) {
  app::BotTable t;
  // The pool takes the table's place and name, so a table made as "Near" is expected as
  // "Near/Pool" in an errand.
  t.pool = SpotAt(name + "/Pool", x, z);
  t.wants = std::move(wants);
  t.patience = patience;
  return t;
}

app::BotCooker CookerView(const std::string& name, float x, float z, FoodType dish, int raw, int cooked) {
  app::BotCooker c;
  // The two piles stand 2 m to either side of the given point. For x -6 the raw pile is at -8 and
  // the cooked one at -4, and as each reaches 1.1 m from its centre, the squares do not overlap.
  c.rawPile = SpotAt(name + "/Raw", x - 2, z);
  c.cookedPile = SpotAt(name + "/Cooked", x + 2, z);
  c.dish = dish;
  // Tells the policy that dish can be relied on, which is needed to match a cooker with what the
  // tables order.
  c.dishKnown = true;
  c.rawCount = raw;
  c.rawMax = 8;
  // A dish gets an entry only when there is some of it, so the map never starts with a zero count.
  if (cooked > 0) c.cooked[dish] = cooked;
  c.cookedCount = cooked;
  return c;
}

app::BotView CookWith(std::map<FoodType, int> cooked, std::map<FoodType, int> raw = {}) {
  app::BotView v;
  v.hasCook = true;
  v.capacity = 5;
  v.carriedCooked = std::move(cooked);
  v.carriedRaw = std::move(raw);
  // Summed from the view's own maps, because the parameters have been moved from by now. The total
  // is a snapshot: changing a map later does not update it.
  v.carried = app::Total(v.carriedCooked) + app::Total(v.carriedRaw);
  return v;
}

struct UrgencyCase {
  const char* name;
  float nearPatience, farPatience;  // tables 3 m and 30 m away, both waiting for a burger
  const char* served;
};

TEST_F(BotPolicyTest, TheTableNearestToLeavingIsServedFirstWalkCounted) {
  // The far table is 27 m further away. With equal patience, or 2 seconds more, it is still served
  // first; with 10 seconds more it is not. So the walk counts as more than 2 and less than 10
  // seconds of its patience.
  const UrgencyCase cases[] = {
      {"the far one is about to leave", 60, 20, "Far/Pool"},
      {"the near one is", 20, 60, "Near/Pool"},
      {"as patient, but the walk eats into the far one's time", 60, 60, "Far/Pool"},
      {"a little more patience far away is eaten up by the walk", 60, 62, "Far/Pool"},
      {"and much more is not", 60, 70, "Near/Pool"},
  };
  for (const UrgencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    app::BotView v = CookWith({{FoodType::Burger, 1}});
    // Both tables want one burger and just one is in hand, so serving one leaves the other
    // waiting. Which errand comes out shows purely how the two are ranked.
    v.tables.push_back(TableView("Near", 3, 0, {{FoodType::Burger, 1}}, c.nearPatience));
    v.tables.push_back(TableView("Far", 30, 0, {{FoodType::Burger, 1}}, c.farPatience));
    const Errand e = app::ChooseErrand(v, {});
    EXPECT_EQ(e.kind, ErrandKind::Serve);
    EXPECT_EQ(e.spot.name, c.served);
  }
}

struct TopUpCase {
  const char* name;
  float patience;  // of the table the burger in hand is for
  float friesX;    // where the ready fries stand (the table is at x 10)
  int carried;     // burgers in hand
  ErrandKind kind;
};

TEST_F(BotPolicyTest, ALoadForATableThatCanWaitIsToppedUpOnTheWay) {
  // Going straight to the table is 10 m. By way of fries at x 4 it is about 11.7 m, a small
  // detour; by way of fries at x -12 it is about 34.6 m, which is not worth it. A patience of
  // exactly kUrgentSeconds already rules the detour out, and 5 burgers fill the hands.
  const TopUpCase cases[] = {
      {"fries a step off the way: fetched first", 60, 4, 1, ErrandKind::FetchDish},
      {"the table is about to leave: served at once", app::kUrgentSeconds, 4, 1, ErrandKind::Serve},
      {"the fries far off the way: served at once", 60, -12, 1, ErrandKind::Serve},
      {"full hands: served at once", 60, 4, 5, ErrandKind::Serve},
  };
  for (const TopUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    app::BotView v = CookWith({{FoodType::Burger, c.carried}});
    // Five burgers are ordered, so the 1 or 5 in hand are wanted in each row, and the two fries
    // give a reason to fetch more.
    v.tables.push_back(TableView("Table", 10, 0, {{FoodType::Burger, 5}, {FoodType::Fries, 2}}, c.patience));
    // The cooked pile lies 2 m beyond the cooker's centre, so subtracting 2 here puts the fries at
    // friesX exactly.
    v.cookers.push_back(CookerView("Fries", c.friesX - 2, 3, FoodType::Fries, 0, 3));
    const Errand e = app::ChooseErrand(v, {});
    EXPECT_EQ(app::ErrandName(e.kind), std::string(app::ErrandName(c.kind)));
    EXPECT_EQ(e.spot.name, c.kind == ErrandKind::Serve ? "Table/Pool" : "Fries/Cooked");
  }
}

TEST_F(BotPolicyTest, RawFoodGoesFirstToTheCookerWhoseDishTheTablesWaitFor) {
  // The burger cooker is the emptier; fries are ordered beyond what the fries cooker holds.
  app::BotView v = CookWith({});
  v.tables.push_back(TableView("Table", 10, -6, {{FoodType::Fries, 6}}, 80));
  v.cookers.push_back(CookerView("Burger", -6, 8, FoodType::Burger, 1, 0));
  // Three raw and one cooked cover four of the six fries ordered, which leaves two to bring. That
  // shortfall has to outweigh the burger cooker's lower raw count.
  v.cookers.push_back(CookerView("Fries", 6, 8, FoodType::Fries, 3, 1));
  app::BotRawSource bay;
  bay.spot = SpotAt("Bay", 0, -8);
  bay.raw[app::kAnyRaw] = 20;
  v.rawSources.push_back(bay);
  const Errand fetch = app::ChooseErrand(v, {});
  ASSERT_EQ(fetch.kind, ErrandKind::FetchRaw);
  EXPECT_EQ(fetch.forSpot, "Fries/Raw");
  // For a fetching errand count is how many to take. It goes past the two fries that are short
  // because the burger cooker can be stocked on the same trip.
  EXPECT_EQ(fetch.count, 5) << "what both cookers want, as much as the hands hold";

  // In hand: the fries cooker gets its share, the rest is kept for the burger cooker.
  v.carriedRaw[app::kAnyRaw] = 5;
  v.carried = 5;
  const Errand feed = app::ChooseErrand(v, {});
  ASSERT_EQ(feed.kind, ErrandKind::FeedCooker);
  EXPECT_EQ(feed.spot.name, "Fries/Raw");
  // For feeding, count is how many items stay in hand when the errand ends, not how many are put
  // down.
  EXPECT_EQ(feed.count, 3) << "six fries ordered, four on their way: two for it, three kept for the burger cooker";
  // Two fries ordered are covered by the one cooked and three raw, so demand no longer favours
  // this cooker and the lower raw count decides.
  v.tables[0].wants[FoodType::Fries] = 2;
  const Errand share = app::ChooseErrand(v, {});
  EXPECT_EQ(share.spot.name, "Burger/Raw") << "nothing waits on fries now: the emptier cooker";
  // Nothing is kept back this time: the whole load may go to the burger cooker.
  EXPECT_EQ(share.count, 0);
  // The earlier errand keeps its own count of 3, and with 5 raw items still in hand it is not
  // over, even though a new choice would now go elsewhere.
  EXPECT_FALSE(app::ErrandDone(feed, v));
  v.carriedRaw[app::kAnyRaw] = 0;
  v.carried = 0;
  EXPECT_TRUE(app::ErrandDone(feed, v));
}

TEST_F(BotPolicyTest, FeedingKeepsWhatOtherCookersWantAndStopsThere) {
  app::BotView v = CookWith({}, {{app::kAnyRaw, 5}});
  v.tables.push_back(TableView("Table", 10, -6, {{FoodType::Fries, 5}}, 80));
  v.cookers.push_back(CookerView("Burger", -6, 8, FoodType::Burger, 3, 0));
  // Five fries are ordered and two are on the raw pile, so three of the five items in hand belong
  // here and two remain.
  v.cookers.push_back(CookerView("Fries", 6, 8, FoodType::Fries, 2, 0));
  const Errand feed = app::ChooseErrand(v, {});
  ASSERT_EQ(feed.kind, ErrandKind::FeedCooker);
  EXPECT_EQ(feed.spot.name, "Fries/Raw");
  EXPECT_EQ(feed.count, 2) << "three for the fries ordered, two kept for the burger cooker's stock";
  v.carriedRaw[app::kAnyRaw] = 3;
  EXPECT_FALSE(app::ErrandDone(feed, v));
  // Exactly the kept amount ends the errand. Going on would drop the burger cooker's share on the
  // fries pile.
  v.carriedRaw[app::kAnyRaw] = 2;
  EXPECT_TRUE(app::ErrandDone(feed, v)) << "what is kept is not dropped here";
}

TEST_F(BotPolicyTest, WhatATableWaitsForIsNeverDumped) {
  // The hands are full and hold three burgers more than the table ordered. Full hands would
  // normally be a reason to dump, but part of this load is still wanted.
  app::BotView v = CookWith({{FoodType::Burger, 5}});
  v.tables.push_back(TableView("Table", 10, 0, {{FoodType::Burger, 2}}, 40));
  v.garbageCans.push_back(SpotAt("GarbageCan", -5, 0));
  BotMemory memory;
  // Avoiding the only table leaves the bin as the obvious alternative. The choice must still
  // return to the table, so a wanted load takes precedence over the avoid list here.
  memory.avoid.insert(app::ChooseErrand(v, {}).Key());
  const Errand e = app::ChooseErrand(v, memory);
  EXPECT_EQ(e.kind, ErrandKind::Serve) << "full hands try the table they are for again";

  // On the way to the bin a table orders what is in hand: the dumping ends.
  Errand dump;
  // Built by hand, because the policy would not choose to dump while the table wants burgers.
  dump.kind = ErrandKind::Dump;
  dump.spot = v.garbageCans[0];
  EXPECT_TRUE(app::ErrandDone(dump, v));
  // With the order gone nobody wants the load, so the same errand is valid again and runs on.
  v.tables[0].wants.clear();
  EXPECT_FALSE(app::ErrandDone(dump, v));
}

TEST_F(BotPolicyTest, WhatAWaiterWalksToTheTablesIsNotFetchedAgain) {
  app::BotView v = CookWith({});
  v.tables.push_back(TableView("Table", 10, 0, {{FoodType::Burger, 2}}, 60));
  v.cookers.push_back(CookerView("Burger", -6, 8, FoodType::Burger, 8, 4));
  EXPECT_EQ(app::ChooseErrand(v, {}).kind, ErrandKind::FetchDish);
  // The two burgers a waiter carries cover both that were ordered. Four more stand ready, so it is
  // the missing demand that stops the fetch and not a lack of dishes.
  v.staffCarried[FoodType::Burger] = 2;
  EXPECT_NE(app::ChooseErrand(v, {}).kind, ErrandKind::FetchDish);
}

struct PreemptCase {
  const char* name;
  ErrandKind current;
  float currentPatience;  // of the other table (the one the current errand serves, when serving)
  float leavingPatience;  // of the table the burger in hand could go to instead
  bool preempts;
};

TEST_F(BotPolicyTest, ATableAboutToLeaveTakesTheCookOffWhatCanWait) {
  // Two conditions are needed: the new table must be short of time, and the table being served
  // must have clearly more time left. At 5 against 90 seconds the cook switches; at 5 against 8 he
  // does not, which keeps him from turning back and forth between two urgent tables. With 50
  // seconds left nothing is interrupted.
  const PreemptCase cases[] = {
      {"collecting coins", ErrandKind::CollectCoins, 90, 5, true},
      {"fetching raw food", ErrandKind::FetchRaw, 90, 5, true},
      {"serving a table with time to spare", ErrandKind::Serve, 90, 5, true},
      {"serving a table nearly as short of time", ErrandKind::Serve, 8, 5, false},
      {"nobody is about to leave", ErrandKind::CollectCoins, 90, 50, false},
  };
  for (const PreemptCase& c : cases) {
    SCOPED_TRACE(c.name);
    app::BotView v = CookWith({{FoodType::Burger, 1}});
    v.tables.push_back(TableView("Leaving", 2, 0, {{FoodType::Burger, 1}}, c.leavingPatience));
    v.tables.push_back(TableView("Other", -2, 0, {{FoodType::Burger, 1}}, c.currentPatience));
    Errand current;
    current.kind = c.current;
    // The two tables stand 2 m either side of the cook, so the walks are equal and patience alone
    // sets them apart.
    current.spot = c.current == ErrandKind::Serve ? v.tables[1].pool : SpotAt("Elsewhere", 0, 9);
    // Chosen without regard to the current errand. Preempts then decides whether the newcomer is
    // pressing enough to replace it.
    const Errand next = app::ChooseErrand(v, {});
    EXPECT_EQ(app::Preempts(next, current, v), c.preempts);
  }
}

TEST_F(BotPolicyTest, AGroupLeavingUnservedIsNoted) {
  app::BotView v = CookWith({});
  v.tables.push_back(TableView("Table", 10, 0, {{FoodType::Burger, 2}}, 30));
  BotMemory memory;
  // An order that disappears can only be noticed by comparison with the call before, so the
  // waiting table has to be noted once before it changes.
  app::NoteService(v, memory, 1);
  v.tables[0].wants.clear();  // served, with patience to spare
  app::NoteService(v, memory, 1);
  // Being served does not count as leaving. A memory in which no group has left stays above
  // kKeepUpSeconds, so new tables can be bought from the start.
  EXPECT_GT(memory.sinceLeftUnserved, app::kKeepUpSeconds);
  v.tables[0].wants[FoodType::Burger] = 1;
  app::NoteService(v, memory, 1);
  v.tables[0].wants.clear();  // gone with its patience run out
  // Patience below zero is what separates a group that walked out from one that was served, since
  // its orders vanish in both cases.
  v.tables[0].patience = -0.01f;
  app::NoteService(v, memory, 1);
  // The time starts at exactly zero in the call that notices the departure; that call's own second
  // is not added. The next call adds its 2 seconds.
  EXPECT_EQ(memory.sinceLeftUnserved, 0);
  app::NoteService(v, memory, 2);
  EXPECT_EQ(memory.sinceLeftUnserved, 2);
}

struct OnTheWayCase {
  const char* name;
  std::map<FoodType, int> cooked, raw;  // in hand (capacity 5)
  ErrandKind kind;                      // the errand, at the table's pool
  int coins;
  // Names in any order. A row may list the errand's own spot, which is taken out again before
  // comparing.
  std::vector<std::string> unwanted;
};

TEST_F(BotPolicyTest, PilesThatWouldTakeOrGiveTheWrongThingAreKeptOutOf) {
  // What is unwanted follows from the load. Free hands would pick up raw food or unordered fries;
  // raw items in hand would be lost to the wrong cooker or the bin; coins would drain into a pad.
  // The burgers' cooked pile is in no row, as the table wants burgers. With full hands the fries
  // pile is absent too, but the bay remains because of the swap.
  const OnTheWayCase cases[] = {
      {"empty hands: raw piles would fill them; fries nobody wants", {}, {}, ErrandKind::FetchDish, 0,
       {"Bay", "Fries/Cooked"}},
      {"fetching raw: only the cookers' raw piles", {}, {}, ErrandKind::FetchRaw, 0, {"Burger/Raw", "Fries/Raw", "Fries/Cooked"}},
      {"raw in hand: every raw pile but its own, the bin", {}, {{app::kAnyRaw, 2}}, ErrandKind::FeedCooker, 0,
       {"Burger/Raw", "Fries/Raw", "Bay", "Fries/Cooked", "GarbageCan"}},
      {"full of dishes: the bay would swap them for raw food", {{FoodType::Burger, 5}}, {}, ErrandKind::Serve, 0,
       {"Bay", "GarbageCan"}},
      {"coins in the wallet: the pads", {}, {}, ErrandKind::FetchDish, 10, {"Bay", "Fries/Cooked", "Pad"}},
  };
  for (const OnTheWayCase& c : cases) {
    SCOPED_TRACE(c.name);
    app::BotView v = CookWith(c.cooked, c.raw);
    v.coins = c.coins;
    v.tables.push_back(TableView("Table", 10, 0, {{FoodType::Burger, 5}}, 60));
    v.cookers.push_back(CookerView("Burger", -6, 8, FoodType::Burger, 2, 3));
    v.cookers.push_back(CookerView("Fries", 6, 8, FoodType::Fries, 2, 3));
    app::BotRawSource bay;
    bay.spot = SpotAt("Bay", 0, -8);
    bay.raw[app::kAnyRaw] = 20;
    v.rawSources.push_back(bay);
    v.garbageCans.push_back(SpotAt("GarbageCan", -5, 0));
    app::BotSpendTarget pad;
    pad.spot = SpotAt("Pad", 0, 5);
    pad.cost = 20;
    v.spendTargets.push_back(pad);
    Errand e;
    e.kind = c.kind;
    // The spot has to match the kind, as the rule spares the place the cook is heading for.
    // Serving is the last case and uses the table's pool.
    e.spot = c.kind == ErrandKind::FeedCooker ? v.cookers[0].rawPile
             : c.kind == ErrandKind::FetchRaw ? v.rawSources[0].spot
             : c.kind == ErrandKind::FetchDish ? v.cookers[0].cookedPile
                                                : v.tables[0].pool;
    std::vector<std::string> got;
    // The result holds pointers to spots, so just the names are copied for comparison.
    for (const app::BotSpot* s : app::UnwantedOnTheWay(v, e)) got.push_back(s->name);
    std::vector<std::string> expected = c.unwanted;
    // The goal of the errand is never in the way. The feeding row lists Burger/Raw, its own goal,
    // and this drops it; for a goal that is not listed nothing changes.
    std::erase(expected, e.spot.name);
    // Sorting both sides leaves the order of the result open.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
  }
}

TEST_F(BotPolicyTest, WithoutACookThereIsNothingToDo) {
  // An empty cooker and coins 3 m away would both give work, so the idle result comes from the
  // missing cook and not from an empty world.
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 0);
  CoinsAt({3, 0, 0});
  const app::BotView view = app::SeeWorld(*world);
  EXPECT_FALSE(view.hasCook);
  EXPECT_EQ(app::ChooseErrand(view, {}).kind, ErrandKind::Idle);
}

}  // namespace
}  // namespace bistro::testing
