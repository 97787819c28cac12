// The order a seated group places: how many dishes, which kinds, the drinks,
// the patience it brings, and the order board above the table.
#include <gtest/gtest.h>

#include <set>

#include "table_fixture.h"

namespace bistro::testing {
namespace {

// Seats groups at tables built in code and checks the order they get: its size, dish and drink
// kinds, the patience that comes with it and the board that shows it. The draws are random, so
// tests call GetNumOrders or Order hundreds of times and compare the set or the maximum of what
// they saw; that proves both the limit and that it is reached. Each test adds its own cookers and
// machines, because these decide what the menu offers. Tests that go through Seat get a real
// arrival, while those calling Order directly skip the walk.
class TableOrderTest : public TableFixture {
 protected:
  // The base SetUp has to come first, since it makes the world in which MakeFood creates its
  // objects.
  void SetUp() override {
    TableFixture::SetUp();
    burger = MakeFood("Burger", FoodType::Burger);
    fries = MakeFood("Fries", FoodType::Fries);
    pizza = MakeFood("Pizza", FoodType::Pizza);
    slushie = MakeFood("Slushie", FoodType::Slushie);
    coffee = MakeFood("Coffee", FoodType::CoffeeCup);
  }
  // Compares by identity with the two drinks made in SetUp, so a drink made inside a test would
  // count as a dish.
  bool IsDrink(const Ref<Food>& f) const { return f.Get() == slushie || f.Get() == coffee; }
  int DishKinds(const OrderMap& m) const {
    int n = 0;
    for (const auto& [f, count] : m) n += !IsDrink(f);
    return n;
  }
  // Sums the portions, while DrinkKinds counts the lines: three slushies and one coffee give 4
  // here and 2 there.
  int Drinks(const OrderMap& m) const {
    int n = 0;
    for (const auto& [f, count] : m) n += IsDrink(f) ? count : 0;
    return n;
  }
  int DrinkKinds(const OrderMap& m) const {
    int n = 0;
    for (const auto& [f, count] : m) n += IsDrink(f);
    return n;
  }

  Food *burger, *fries, *pizza, *slushie, *coffee;
};

// The result is for the whole group, one draw times its size: 3 customers with 2 to 5 dishes each
// give 6, 9, 12 or 15. No frame runs, so nobody arrives and the 400 calls are the only ones
// counted.
TEST_F(TableOrderTest, AGroupOfThreeOrdersTwoToFiveDishesEach) {
  MakeCooker(burger);
  Table* table = MakeTable();
  table->AddCustomers(Group(3));
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(table->GetNumOrders());
  EXPECT_EQ(seen, (std::set<int>{6, 9, 12, 15}));
  EXPECT_EQ(table->totalNumOrders, 400);
}

// The list gives the upper bound per customer and 2 stays the lower one. One open table allows 2 x
// 2 = 4 dishes, two tables allow 2 x 3 = 6 as well, and four tables, past the list's end, keep
// using its last entry.
TEST_F(TableOrderTest, TheLevelListBoundsDishesByTheNumberOfOpenTables) {
  MakeCooker(burger);
  level->maxOrderPerCustomerList = {2, 3};
  Table* table = MakeTable();
  table->AddCustomers(Group(2));
  struct Case {
    int openTables;
    std::set<int> expected;
  };
  // The cases must run with rising table counts, because tables are only added here and stay open
  // for the next case.
  for (const Case& c : {Case{1, {4}}, Case{2, {4, 6}}, Case{4, {4, 6}}}) {
    while (level->GetNumActiveTables() < c.openTables) MakeTable({10, 0, 0});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(table->GetNumOrders());
    EXPECT_EQ(seen, c.expected) << c.openTables << " open tables";
  }
}

// The fixed number is also per customer, so 1 x 2 gives 2. It holds for the first call only; later
// calls draw 2 to 5 each again, which gives 4 to 10 in steps of two.
TEST_F(TableOrderTest, TheFirstOrderOfTheOnlyTableCanBeFixedByTheLevel) {
  MakeCooker(burger);
  level->overrideFirstTable = true;
  level->firstTableNumOrder = 1;
  Table* table = MakeTable();
  table->AddCustomers(Group(2));
  EXPECT_EQ(table->GetNumOrders(), 2);
  std::set<int> later;
  for (int i = 0; i < 200; ++i) later.insert(table->GetNumOrders());
  EXPECT_EQ(later, (std::set<int>{4, 6, 8, 10}));
}

TEST_F(TableOrderTest, WithoutDrinksAnOrderHoldsUpToThreeKindsOfDish) {
  MakeCooker(burger);
  MakeCooker(fries);
  MakeCooker(pizza);
  Menu();
  Table* table = MakeTable();
  table->AddCustomers(Group(3));
  RunFrames(1);
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    table->Order();
    // With no drink machine in the level each item is a dish, so the map's total must equal the
    // dish count alone.
    EXPECT_EQ(Total(table->GetOrders()), table->numFoodOrdered);
    most = std::max(most, static_cast<int>(table->GetOrders().size()));
  }
  EXPECT_EQ(most, 3);
}

// Three dishes are on offer as in the test without drinks, so the lower maximum comes from the
// drink machine alone.
TEST_F(TableOrderTest, WithDrinksAnOrderHoldsAtMostTwoKindsOfDish) {
  MakeCooker(burger);
  MakeCooker(fries);
  MakeCooker(pizza);
  MakeDrinkMachine(slushie);
  Menu();
  Table* table = MakeTable();
  table->AddCustomers(Group(3));
  RunFrames(1);
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    table->Order();
    most = std::max(most, DishKinds(table->GetOrders()));
  }
  EXPECT_EQ(most, 2);
}

TEST_F(TableOrderTest, TwoKindsOfDishMeanOneDrinkForAllOneKindDrawsEachDrink) {
  MakeDrinkMachine(slushie);
  MakeDrinkMachine(coffee);
  Menu();
  Table* table = MakeTable();
  table->AddCustomers(Group(2));
  RunFrames(1);

  // One kind of dish on the menu: every drink is its own draw, so both drinks show up together.
  MakeCooker(burger);
  // The cooker was added after the menu and the first frame, and still has to reach the orders
  // drawn below.
  bool mixed = false;
  for (int i = 0; i < 200 && !mixed; ++i) {
    table->Order();
    mixed = DrinkKinds(table->GetOrders()) == 2;
  }
  EXPECT_TRUE(mixed);

  // Two kinds of dish: all drinks of an order are the same drink.
  MakeCooker(fries);
  int twoKindOrders = 0;
  for (int i = 0; i < 300; ++i) {
    table->Order();
    // An order with one kind of dish may mix its drinks, so it says nothing about this rule.
    if (DishKinds(table->GetOrders()) < 2) continue;
    ++twoKindOrders;
    EXPECT_LE(DrinkKinds(table->GetOrders()), 1);
  }
  // Without this check the loop would also pass if no order ever had two kinds.
  EXPECT_GT(twoKindOrders, 0);
}

TEST_F(TableOrderTest, EachThirstyCustomerOrdersOneOfEveryDrinkOnOffer) {
  MakeCooker(burger);
  MakeDrinkMachine(slushie);
  MakeDrinkMachine(coffee);
  Menu();
  Table* table = MakeTable();
  table->AddCustomers(Group(2));
  RunFrames(1);
  std::set<int> counts;
  for (int i = 0; i < 300; ++i) {
    table->Order();
    counts.insert(Drinks(table->GetOrders()));
  }
  EXPECT_EQ(counts, (std::set<int>{0, 2, 4}));  // 0, 1 or 2 thirsty customers, two options each
}

// Patience is items times a rate plus a base, both set by the points: 5 and 50 below 10, 3 and 40
// from 10, 2 and 30 from 25. So 24 points with 4 items give 12 + 40 = 52, and 25 points give 8 +
// 30 = 38.
TEST_F(TableOrderTest, PatienceFollowsTheLevelPoints) {
  struct Case {
    int points, items;
    float patience;
  };
  for (const Case& c : {Case{12, 10, 70}, Case{30, 10, 50}, Case{0, 10, 100}, Case{25, 4, 38}, Case{24, 4, 52},
                        Case{10, 0, 40}, Case{9, 0, 50}})
    EXPECT_FLOAT_EQ(Table::PatienceFor(c.points, c.items), c.patience) << c.points << " points";
}

// The bar's points as they grow through the level: each new order reads them when it is taken.
TEST_F(TableOrderTest, PatienceShortensAsTheLevelsPointsGrow) {
  MakeCooker(burger);
  Menu();
  StarManager* stars = Stars(0);
  struct Step {
    int add;         // points paid in before the order
    float perItem, base;
  };
  float x = 0;
  for (const Step& step : {Step{0, 5, 50}, Step{10, 3, 40}, Step{15, 2, 30}}) {
    stars->AddPoints(step.add);
    // Each step needs a fresh table, as the earlier ones are still occupied; the points add up to
    // 0, 10 and 25.
    Table* table = MakeTable({x, 0, 0});
    x += 6;
    Seat(table, 1);
    ASSERT_TRUE(table->hasOrdered);
    const int items = Total(table->GetOrders());
    EXPECT_FLOAT_EQ(table->totalPatience, step.perItem * items + step.base) << stars->curLevelPoints << " points";
  }
}

TEST_F(TableOrderTest, AnOrderSetsPatienceFromItsItemsAndTheStarBar) {
  MakeCooker(burger);
  MakeDrinkMachine(slushie);
  Menu();
  Stars(12);
  Table* table = MakeTable();
  Seat(table, 2);
  ASSERT_TRUE(table->hasOrdered);
  const int items = Total(table->GetOrders());
  EXPECT_EQ(items, table->numFoodOrdered + Drinks(table->GetOrders()));
  EXPECT_FLOAT_EQ(table->totalPatience, 3.0f * items + 40);
  EXPECT_FLOAT_EQ(table->curPatience, table->totalPatience);
  EXPECT_EQ(table->elapsedTime, 0.0f);
  EXPECT_TRUE(table->uiRoot->activeSelf());
  // The pool counts down the very same map.
  EXPECT_EQ(&table->GetOrders(), table->tablePool->orders.get());
}

// All three customers reach their seats in the same frame, yet one order results, and a further
// report changes neither the count nor the map.
TEST_F(TableOrderTest, OnlyTheFirstArrivalOrders) {
  MakeCooker(burger);
  Menu();
  Table* table = MakeTable();
  Seat(table, 3);
  ASSERT_EQ(table->totalNumOrders, 1);
  const OrderMap first = table->GetOrders();
  table->ReportCustomerAtTable();
  EXPECT_EQ(table->totalNumOrders, 1);
  EXPECT_EQ(table->GetOrders(), first);
}

// Reads the board through the table's icon and text lists, which run parallel to its rows. Run a
// frame before using IconOf or CountOf, so that the table has filled those lists.
class OrderBoardTest : public TableOrderTest {
 protected:
  std::string IconOf(Table* t, int row) { return t->icons[row]->sprite.name; }
  std::string CountOf(Table* t, int row) { return t->countTexts[row]->text; }
  bool Shown(Table* t, int row) { return t->orderUIRows[row]->activeSelf(); }
};

TEST_F(OrderBoardTest, LinesAreSortedByNameDescendingAndServedLinesHide) {
  Table* table = MakeTable();
  RunFrames(1);
  ASSERT_EQ(table->icons.size(), 5u);
  ASSERT_EQ(table->countTexts.size(), 5u);
  EXPECT_FALSE(table->uiRoot->activeSelf());

  OrderMap order;
  order[Ref<Food>(burger)] = 1;
  order[Ref<Food>(fries)] = 2;
  order[Ref<Food>(pizza)] = 3;
  table->UpdateOrder(order);
  EXPECT_EQ(IconOf(table, 0), "PizzaIcon");
  EXPECT_EQ(CountOf(table, 0), "3");
  EXPECT_EQ(IconOf(table, 1), "FriesIcon");
  EXPECT_EQ(CountOf(table, 1), "2");
  EXPECT_EQ(IconOf(table, 2), "BurgerIcon");
  EXPECT_EQ(CountOf(table, 2), "1");
  for (int row = 0; row < 5; ++row) EXPECT_EQ(Shown(table, row), row < 3) << row;

  // A served line keeps its row and only hides it; the lines below do not move up, so the burger
  // stays in row 2.
  table->GetOrders()[Ref<Food>(fries)] = 0;
  table->UpdateUI();
  EXPECT_TRUE(Shown(table, 0));
  EXPECT_FALSE(Shown(table, 1));
  EXPECT_TRUE(Shown(table, 2));
  EXPECT_EQ(IconOf(table, 2), "BurgerIcon");
}

// Two rows take the first two lines in descending order; fries and burger stay in the map without
// a row.
TEST_F(OrderBoardTest, AnOrderLongerThanTheBoardShowsWhatFitsAndStaysWhole) {
  Table* table = MakeTable({0, 0, 0}, true, 2);
  RunFrames(1);
  OrderMap order;
  for (Food* f : {burger, fries, pizza, slushie}) order[Ref<Food>(f)] = 1;
  table->UpdateOrder(order);
  EXPECT_EQ(table->GetOrders().size(), 4u);
  EXPECT_EQ(IconOf(table, 0), "SlushieIcon");
  EXPECT_EQ(IconOf(table, 1), "PizzaIcon");
  EXPECT_TRUE(Shown(table, 0));
  EXPECT_TRUE(Shown(table, 1));
}

TEST_F(OrderBoardTest, ARowWithoutImageOrTextIsSkippedNotFatal) {
  ExpectError("has no text; that row stays empty");
  Table* table = MakeTable({0, 0, 0}, true, 3);
  // The text has to go before the first frame, when the table collects its rows. The list then
  // keeps a null in that place, so row 2 still finds its own text.
  world->DestroyImmediate(table->orderUIRows[1]->transform().Find("Count")->GetComponent<ui::Text>());
  RunFrames(1);
  ASSERT_EQ(table->countTexts.size(), 3u);
  EXPECT_EQ(table->countTexts[1].Get(), nullptr);
  OrderMap order;
  for (Food* f : {burger, fries, pizza}) order[Ref<Food>(f)] = 2;
  table->UpdateOrder(order);
  EXPECT_EQ(CountOf(table, 0), "2");
  EXPECT_EQ(IconOf(table, 1), "FriesIcon");
  EXPECT_EQ(CountOf(table, 2), "2");
}

}  // namespace
}  // namespace bistro::testing
