// Every shipped cooker and drink machine template loads with its piles, pools
// and targets wired up.
#include <gtest/gtest.h>

#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

struct CookerCase {
  const char* name;
  FoodType food;
};

class CookerTemplates : public KitchenFixture, public ::testing::WithParamInterface<CookerCase> {};

TEST_P(CookerTemplates, AreWiredForTheirDish) {
  const CookerCase& c = GetParam();
  auto* cooker = Spawn<Cooker>(std::string("Stations/") + c.name);
  ASSERT_NE(cooker, nullptr);
  ASSERT_NE(cooker->rawStack.Get(), nullptr);
  ASSERT_NE(cooker->cookedStack.Get(), nullptr);
  auto* in = cooker->rawStack->GetComponent<ItemPool>();
  auto* out = cooker->cookedStack->GetComponent<ItemPool>();
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->poolType, PoolType::Sink);
  EXPECT_EQ(in->itemType, ItemType::Raw);
  EXPECT_EQ(out->poolType, PoolType::Source);
  EXPECT_EQ(out->itemType, ItemType::Cooked);
  EXPECT_EQ(cooker->treadWheels.size(), 4u);
  EXPECT_NE(cooker->scrollTex.Get(), nullptr);
  EXPECT_NE(cooker->startPos.Get(), nullptr);
  EXPECT_NE(cooker->transform().Find("WaiterTarget"), nullptr);
  EXPECT_NE(cooker->transform().Find("UnloaderTarget"), nullptr);
  ASSERT_NE(cooker->GetFood(), nullptr);
  EXPECT_EQ(cooker->GetFood()->foodType, c.food);
  ASSERT_NE(cooker->rawItemPrefab.Get(), nullptr);
  EXPECT_EQ(cooker->rawItemPrefab->GetComponent<StackItem>()->foodType, c.food);
  EXPECT_FALSE(cooker->GetComponentsInChildren<MeshRenderer>().empty());

  // The belt geometry: start before the grill, grill before the end.
  const float start = math::Dot(cooker->startPos->position() - cooker->transform().position(),
                                cooker->transform().forward());
  EXPECT_GT(start, Cooker::kCookDistance);
  RunFrames(1);
  EXPECT_EQ(cooker->cookedStack->maxNumItems, cooker->cookedStackLevelMax.at(0));
}

INSTANTIATE_TEST_SUITE_P(Dishes, CookerTemplates,
                         ::testing::Values(CookerCase{"BurgerCooker", FoodType::Burger},
                                           CookerCase{"FriesCooker", FoodType::Fries},
                                           CookerCase{"PizzaCooker", FoodType::Pizza},
                                           CookerCase{"HotdogCooker", FoodType::Hotdog},
                                           CookerCase{"DonutCooker", FoodType::Donut}));

struct MachineCase {
  const char* name;
  FoodType drink;
};

class MachineTemplates : public KitchenFixture, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(MachineTemplates, AreWiredForTheirDrink) {
  const MachineCase& c = GetParam();
  auto* machine = Spawn<DrinkMachine>(std::string("Stations/") + c.name);
  ASSERT_NE(machine, nullptr);
  ASSERT_NE(machine->filledStack.Get(), nullptr);
  auto* out = machine->filledStack->GetComponent<ItemPool>();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->poolType, PoolType::Source);
  EXPECT_EQ(out->itemType, ItemType::Cooked);
  EXPECT_NE(machine->startPos.Get(), nullptr);
  EXPECT_NE(machine->transform().Find("WaiterTarget"), nullptr);
  ASSERT_NE(machine->GetFood(), nullptr);
  EXPECT_EQ(machine->GetFood()->foodType, c.drink);
  RunSeconds(machine->timeBetweenItems + 0.2f);
  EXPECT_EQ(machine->GetReadyItemsCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drinks, MachineTemplates,
                         ::testing::Values(MachineCase{"SlushieMachine", FoodType::Slushie},
                                           MachineCase{"CoffeeCupMachine", FoodType::CoffeeCup}));

}  // namespace
}  // namespace bistro::testing
