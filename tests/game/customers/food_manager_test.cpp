// What may be ordered where: dishes of the open cookers (weighted by how many
// make each), the level's first dish as the fallback, drinks of the open
// machines, and the next locked item for the newest table once enough tables
// are open.
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace bistro::testing {
namespace {

using Options = std::vector<Food*>;

class FoodManagerTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    burger = MakeFood("Burger", FoodType::Burger);
    fries = MakeFood("Fries", FoodType::Fries);
    pizza = MakeFood("Pizza", FoodType::Pizza);
    hotdog = MakeFood("Hotdog", FoodType::Hotdog);
    slushie = MakeFood("Slushie", FoodType::Slushie);
    coffee = MakeFood("Coffee", FoodType::CoffeeCup);
  }
  // Returns only the open tables. The locked ones are made after them, so they follow the open
  // ones in creation order and are reachable only through the level.
  std::vector<Table*> Tables(int active, int locked = 0) {
    std::vector<Table*> out;
    for (int i = 0; i < active; ++i) out.push_back(MakeTable({3.0f * i, 0, 0}, true));
    for (int i = 0; i < locked; ++i) MakeTable({3.0f * (active + i), 0, 5}, false);
    return out;
  }

  Food *burger, *fries, *pizza, *hotdog, *slushie, *coffee;
};

TEST_F(FoodManagerTest, TheLockedNextDishIsOfferedOnlyAtTheNewestTableOnceEnoughAreOpen) {
  MakeCooker(burger);
  MakeCooker(fries, false);
  std::vector<Table*> tables = Tables(3, 1);  // the locked fourth is not the newest open one
  FoodManager* menu = Menu();
  // Pins the threshold the rest of this test counts on: three open tables just reach it, two do
  // not.
  ASSERT_EQ(menu->numTablesToSecondFoodItem, 3);
  EXPECT_EQ(menu->GetFoodOptions(tables[2]), (Options{burger, fries}));
  EXPECT_EQ(menu->GetFoodOptions(tables[0]), (Options{burger}));
  EXPECT_EQ(menu->GetFoodOptions(tables[1]), (Options{burger}));
  EXPECT_EQ(menu->GetFoodOptions(nullptr), (Options{burger}));  // the drive-through

  // Now tables[1] is the newest open table, so only the count of two, below three, keeps the fries
  // away.
  tables[2]->gameObject().SetActive(false);  // two open tables: below the threshold
  EXPECT_EQ(menu->GetFoodOptions(tables[1]), (Options{burger}));
}

TEST_F(FoodManagerTest, DishesAreWeightedByTheirOpenCookers) {
  MakeCooker(burger);
  MakeCooker(burger);
  MakeCooker(fries);
  Table* table = Tables(1)[0];
  Menu();
  // One entry per open cooker, duplicates kept, so an even draw from this list gives burgers two
  // times in three.
  EXPECT_EQ(Menu()->GetFoodOptions(table), (Options{burger, burger, fries}));

  int burgers = 0;
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) burgers += table->GetRandFood() == burger;
  // For 3000 independent draws the standard deviation of the share is about 0.0086, so a tolerance
  // of 0.04 leaves more than four of them on either side.
  EXPECT_NEAR(static_cast<double>(burgers) / kDraws, 2.0 / 3.0, 0.04);
}

TEST_F(FoodManagerTest, WithNoOpenCookerTheFirstDishOfTheLevelIsOffered) {
  MakeCooker(pizza, false);
  MakeCooker(burger, false);
  Table* table = Tables(1)[0];
  // Both cookers are locked, so the pizza comes from the fallback: its cooker was made first. The
  // single open table is too few to add a locked dish.
  EXPECT_EQ(Menu()->GetFoodOptions(table), (Options{pizza}));
}

TEST_F(FoodManagerTest, EachLockedDishIsCountedOnceAndTheThresholdsApplyInTurn) {
  MakeCooker(burger);
  MakeCooker(burger, false);  // a second burger cooker is not a new dish
  MakeCooker(fries, false);
  MakeCooker(pizza, false);
  MakeCooker(hotdog, false);
  FoodManager* menu = Menu();
  struct Case {
    int openTables;
    Options expected;
  };
  // The offers add up: at five tables the fries stay on the list beside the pizza although both
  // cookers are still locked. Had the second burger cooker counted as a new dish, the list at
  // three tables would not gain the fries.
  for (const Case& c : {Case{2, {burger}}, Case{3, {burger, fries}}, Case{5, {burger, fries, pizza}},
                        Case{6, {burger, fries, pizza, hotdog}}}) {
    // Tables from the earlier cases stay in the level, so all are closed first and just the first
    // openTables are opened again. Going from 3 to 5, two tables are added and five end up open.
    for (const Ref<ITable>& t : level->tables) dynamic_cast<Table*>(t.Get())->gameObject().SetActive(false);
    while (static_cast<int>(level->tables.size()) < c.openTables) MakeTable({0, 0, 9}, false);
    for (int i = 0; i < c.openTables; ++i) dynamic_cast<Table*>(level->tables[i].Get())->gameObject().SetActive(true);
    // With the tables opened from the front of the list, the last open index is the newest table.
    Table* newest = dynamic_cast<Table*>(level->tables[c.openTables - 1].Get());
    EXPECT_EQ(menu->GetFoodOptions(newest), c.expected) << c.openTables << " open tables";
  }
}

TEST_F(FoodManagerTest, AStationUnlockedLaterIsOnTheNextAnswer) {
  MakeCooker(burger);
  Cooker* friesCooker = MakeCooker(fries, false);
  DrinkMachine* machine = MakeDrinkMachine(slushie, false);
  Table* table = Tables(1)[0];
  FoodManager* menu = Menu();
  EXPECT_EQ(menu->GetFoodOptions(table), (Options{burger}));
  EXPECT_TRUE(menu->GetDrinkOptions(table).empty());
  // The menu is the same object as before, so the new answers must follow the stations' present
  // state. With one open table, the fries can come only from their own cooker.
  friesCooker->gameObject().SetActive(true);
  machine->gameObject().SetActive(true);
  EXPECT_EQ(menu->GetFoodOptions(table), (Options{burger, fries}));
  EXPECT_EQ(menu->GetDrinkOptions(table), (Options{slushie}));
}

TEST_F(FoodManagerTest, DrinksHaveNoFallbackAndTheirOwnThresholds) {
  MakeCooker(burger);
  MakeDrinkMachine(slushie, false);
  MakeDrinkMachine(coffee, false);
  std::vector<Table*> tables = Tables(4);
  FoodManager* menu = Menu();
  EXPECT_TRUE(menu->GetDrinkOptions(tables[3]).empty());  // 4 open tables, first drink at 5

  tables.push_back(MakeTable({20, 0, 0}));
  // The fifth open table reaches the first drink threshold, and being the newest it alone gets the
  // locked slushie.
  EXPECT_EQ(menu->GetDrinkOptions(tables[4]), (Options{slushie}));
  EXPECT_TRUE(menu->GetDrinkOptions(tables[0]).empty());
  EXPECT_TRUE(menu->GetDrinkOptions(nullptr).empty());

  tables.push_back(MakeTable({23, 0, 0}));
  tables.push_back(MakeTable({26, 0, 0}));
  EXPECT_EQ(menu->GetDrinkOptions(tables[6]), (Options{slushie, coffee}));
}

TEST_F(FoodManagerTest, OpenMachinesOfferTheirDrinks) {
  MakeCooker(burger);
  MakeDrinkMachine(slushie);
  MakeDrinkMachine(coffee);
  MakeDrinkMachine(slushie);
  Table* table = Tables(1)[0];
  // Drinks follow the same pattern as dishes: one entry per open machine in creation order, with
  // the slushie kept twice.
  EXPECT_EQ(Menu()->GetDrinkOptions(table), (Options{slushie, coffee, slushie}));
}

TEST_F(FoodManagerTest, AManagerWithoutALevelOffersNothing) {
  ExpectError("no current level; nothing can be ordered");
  // Cleared before Menu() is called, so the manager is set up with no level. The open burger
  // cooker made afterwards shows that the empty answers are not for want of a station.
  Level::CurrentLevel = nullptr;
  FoodManager* menu = Menu();
  MakeCooker(burger);
  EXPECT_TRUE(menu->GetFoodOptions(nullptr).empty());
  EXPECT_TRUE(menu->GetDrinkOptions(nullptr).empty());
}

}  // namespace
}  // namespace bistro::testing
