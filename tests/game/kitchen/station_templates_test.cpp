// Every shipped cooker, drink machine and truck template, and the unloader
// worker, loads with its piles, pools and targets wired up.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/engine_components.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/items/humanoid_animation_control.h"
#include "game/items/player.h"
#include "game/items/register_character.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/dish_sign.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Loads the shipped station and unloader templates and checks that the references and settings the
// game code relies on are filled in. Parameterised tests cover the cookers, the drink machines and
// the signs over both, while the truck, its bay and the unloader have tests of their own. Most
// tests put the template into the world and look at its wiring first, then run a frame or more to
// see level values applied or items produced. The truck test reads the loaded template directly,
// without placing it in the world.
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
  // The input pool takes raw items from carriers and the output pool gives cooked ones away.
  // Swapping the two types would leave carriers unable to serve the cooker.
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
  // The raw item must be of the same food as the finished dish, or the cooker would restore items
  // of another kind.
  EXPECT_EQ(cooker->rawItemPrefab->GetComponent<StackItem>()->foodType, c.food);
  EXPECT_FALSE(cooker->GetComponentsInChildren<MeshRenderer>().empty());

  // The belt geometry: start before the grill, grill before the end.
  const float start = math::Dot(cooker->startPos->position() - cooker->transform().position(),
                                cooker->transform().forward());
  // start is the distance from the cooker's origin to the belt's start, measured along its forward
  // direction. Items ride back towards the origin, so the start has to lie further out than the
  // cooking point.
  EXPECT_GT(start, Cooker::kCookDistance);
  // The level's capacity reaches the pile in the first frame; before that the pile still has its
  // own limit.
  RunFrames(1);
  EXPECT_EQ(cooker->cookedStack->maxNumItems, cooker->cookedStackLevelMax.at(0));
}

INSTANTIATE_TEST_SUITE_P(Dishes, CookerTemplates,
                         ::testing::Values(CookerCase{"BurgerCooker", FoodType::Burger},
                                           CookerCase{"FriesCooker", FoodType::Fries},
                                           CookerCase{"PizzaCooker", FoodType::Pizza},
                                           CookerCase{"HotdogCooker", FoodType::Hotdog},
                                           CookerCase{"DonutCooker", FoodType::Donut}));

// A cooker or drink machine shows what it makes: its dish's icon on the sign
// over it, the sign facing the camera however the station is turned.
struct SignCase {
  const char* name;
  // Degrees around the vertical axis. The turned cases would show a sign that simply follows its
  // station.
  float yaw;
};

class StationSigns : public KitchenFixture, public ::testing::WithParamInterface<SignCase> {};

TEST_P(StationSigns, ShowTheDishIconFacingTheCamera) {
  const SignCase& c = GetParam();
  GameObject* tpl = Resources::Load(std::string("Stations/") + c.name);
  ASSERT_NE(tpl, nullptr) << c.name;
  GameObject* g = world->Instantiate(*tpl, {2, 0, 3}, math::Euler(0, c.yaw, 0));
  RunFrames(1);
  ui::Image* icon = nullptr;
  GameObject* dish = nullptr;
  // The comma keeps both assignments under the one condition. A station has one of the two
  // components, so icon and dish come from the same one.
  if (auto* cooker = g->GetComponent<Cooker>()) icon = cooker->iconeRenderer.Get(), dish = cooker->cookedItemPrefab.Get();
  if (auto* machine = g->GetComponent<DrinkMachine>())
    icon = machine->iconeRenderer.Get(), dish = machine->filledItemPrefab.Get();
  ASSERT_NE(icon, nullptr) << "no sign";
  ASSERT_NE(dish, nullptr);
  // The expected icon comes from the item that the station produces, so a new dish needs no extra
  // entry here.
  const ui::Sprite expected = dish->GetComponent<StackItem>()->icone;
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(icon->sprite.name, expected.name);
  EXPECT_EQ(icon->GetComponentInParent<Cooker>() != nullptr || icon->GetComponentInParent<DrinkMachine>() != nullptr,
            true)
      << "the sign belongs to the station";
  const DishSign* sign = icon->GetComponentInParent<DishSign>();
  ASSERT_NE(sign, nullptr);
  const Quaternion view = math::Euler(sign->worldRotation.x, sign->worldRotation.y, sign->worldRotation.z);
  // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
  // product is the cosine of half the angle between the two, so 0.9999 allows about 1.6 degrees,
  // while a sign turned along by 90 degrees would give 0.71.
  EXPECT_GT(std::abs(glm::dot(sign->transform().rotation(), view)), 0.9999f) << "not turned with the station";
  EXPECT_GT(sign->transform().position().y, 2.0f) << "over the station, above what it carries";
}

// Yaws of 90 and 180 are used alongside 0, because with 0 alone a sign fixed to its station could
// pass unnoticed.
INSTANTIATE_TEST_SUITE_P(Stations, StationSigns,
                         ::testing::Values(SignCase{"BurgerCooker", 0}, SignCase{"FriesCooker", 0},
                                           SignCase{"PizzaCooker", 90}, SignCase{"HotdogCooker", 0},
                                           SignCase{"DonutCooker", 0}, SignCase{"SlushieMachine", 180},
                                           SignCase{"CoffeeCupMachine", 180}),
                         [](const ::testing::TestParamInfo<SignCase>& p) { return std::string(p.param.name); });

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
  // One interval and a little more: long enough for the first cup and too short for a second.
  RunSeconds(machine->timeBetweenItems + 0.2f);
  EXPECT_EQ(machine->GetReadyItemsCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drinks, MachineTemplates,
                         ::testing::Values(MachineCase{"SlushieMachine", FoodType::Slushie},
                                           MachineCase{"CoffeeCupMachine", FoodType::CoffeeCup}));

TEST_F(KitchenFixture, TheTruckTemplateIsATruckWithDoorsBodyAndLoad) {
  GameObject* tpl = Resources::Load("Stations/Truck");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  auto* truck = tpl->GetComponent<Truck>();
  ASSERT_NE(truck, nullptr);
  // A door or body reference that pointed outside the truck would stay behind when the truck
  // drives off.
  for (const Ref<Transform>* part : {&truck->leftDoor, &truck->rightDoor, &truck->truckBody}) {
    ASSERT_NE(part->Get(), nullptr);
    EXPECT_TRUE((*part)->IsChildOf(truck->transform()));
  }
  EXPECT_TRUE(truck->leftDoor->IsChildOf(*truck->truckBody)) << "the doors judder with the body";
  EXPECT_EQ(truck->truckBody->localPosition(), (Vector3{0, 0, 0})) << "the shake sets the body's place";
  ASSERT_NE(truck->rawStack.Get(), nullptr);
  EXPECT_TRUE(truck->rawStack->transform().IsChildOf(truck->transform()));
  ASSERT_NE(truck->rawItemPrefab.Get(), nullptr);
  auto* item = truck->rawItemPrefab->GetComponent<StackItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->itemType, ItemType::Raw);
  EXPECT_GT(truck->moveSpeed, 0);
  // Every upgrade step brings a bigger load, unloaded faster (strictly sorted lists).
  EXPECT_EQ(truck->level, 0);
  ASSERT_FALSE(truck->capacityByLevel.empty());
  // The two lists are read by the same level, so an upgrade step needs an entry in both.
  EXPECT_EQ(truck->capacityByLevel.size(), truck->unloadDelayByLevel.size());
  EXPECT_GT(truck->capacityByLevel.front(), 0);
  // Delays fall from level to level, as checked below, so the last is the smallest and a positive
  // one means that they are all positive.
  EXPECT_GT(truck->unloadDelayByLevel.back(), 0);
  // is_sorted fails when the comparison holds for an element and the one before it. With
  // less_equal that includes equal neighbours, so 4, 4, 6 is rejected and 4, 6, 8 passes;
  // greater_equal does the same for falling values.
  EXPECT_TRUE(std::is_sorted(truck->capacityByLevel.begin(), truck->capacityByLevel.end(), std::less_equal<>()));
  EXPECT_TRUE(std::is_sorted(truck->unloadDelayByLevel.begin(), truck->unloadDelayByLevel.end(), std::greater_equal<>()));
  EXPECT_GT(truck->shakeAmount, 0);
  // A truck on its own has no pile to unload onto; the TruckBay template supplies that reference.
  EXPECT_EQ(truck->unloadedRawStack.Get(), nullptr) << "the bay is not part of the truck";
  EXPECT_FALSE(truck->truckBody->GetComponentsInChildren<MeshRenderer>().empty());
}

// The pile and the unloader's target must stay put while the truck drives, so they belong to the
// bay's root and not to the truck. The starting place and the time limit together check that the
// first delivery comes soon.
TEST_F(KitchenFixture, TheTruckBayKeepsItsPileAndTargetOutsideTheTruckAndFeedsANewPlayerQuickly) {
  GameObject* tpl = Resources::Load("Stations/TruckBay");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  GameObject* bayRoot = world->Instantiate(*tpl);
  auto* truck = bayRoot->GetComponentInChildren<Truck>();
  ASSERT_NE(truck, nullptr);
  ASSERT_NE(truck->unloadedRawStack.Get(), nullptr);
  ASSERT_NE(truck->unloaderTarget.Get(), nullptr);
  EXPECT_FALSE(truck->unloadedRawStack->transform().IsChildOf(truck->transform()));
  EXPECT_FALSE(truck->unloaderTarget->IsChildOf(truck->transform()));
  EXPECT_EQ(truck->transform().parent(), &bayRoot->transform());
  EXPECT_EQ(truck->transform().localRotation(), math::kIdentity) << "forward along the parent's +z";
  // The truck starts between the bay and its turning point, so it has only part of the route to
  // drive before it unloads for the first time.
  const float z = truck->transform().localPosition().z;
  EXPECT_GT(z, Truck::kBayZ);
  EXPECT_LT(z, Truck::kTurnZ);

  auto* pool = truck->unloadedRawStack->GetComponent<ItemPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->poolType, PoolType::Source);
  EXPECT_EQ(pool->itemType, ItemType::Raw);
  // The pool has to give from the very pile that the truck fills, or delivered items could not be
  // picked up.
  EXPECT_EQ(pool->stack.Get(), truck->unloadedRawStack.Get());
  auto* volume = truck->unloadedRawStack->GetComponent<BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger);
  // The worker's capsule (radius 0.4) standing at the target reaches into the volume.
  const Vector3 local = truck->unloadedRawStack->transform().InverseTransformPoint(truck->unloaderTarget->position());
  // In the pile's own space the volume spans half its size to either side of its centre, so the
  // test holds however the bay is placed or turned. The target itself is inside, even before the
  // capsule's radius is added.
  EXPECT_LT(std::abs(local.z - volume->center.z), volume->size.z / 2);
  EXPECT_LT(std::abs(local.x - volume->center.x), volume->size.x / 2);

  // Covers the rest of the drive and the first unloading step within 4 s.
  ASSERT_TRUE(RunUntil([&] { return truck->unloadedRawStack->Count() > 0; }, 4)) << "first items within seconds";
  // With room for more than one load, a truck can unload completely even when some of the previous
  // load is still lying there.
  EXPECT_GT(truck->unloadedRawStack->maxNumItems, truck->capacity) << "the bay holds more than one load";
}

// Adds the engine and character components to the registry after the base setup, since the
// unloader template uses an agent, a body and a carrier that the kitchen registrations do not
// list.
class UnloaderTemplate : public KitchenFixture {
 protected:
  void SetUp() override {
    KitchenFixture::SetUp();
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterCharacterComponents(ComponentRegistry::Global());
  }
};

TEST_F(UnloaderTemplate, IsAWalkingCarrierWithUpgradeLists) {
  auto* u = Spawn<Unloader>("Characters/Unloader");
  ASSERT_NE(u, nullptr);
  EXPECT_NE(u->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_NE(u->GetComponent<CapsuleCollider>(), nullptr);
  auto* body = u->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic) << "the agent moves it";
  auto* carrier = u->GetComponent<Player>();
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->stack.Get(), nullptr);
  // A grid of one by one means that the worker carries its items in a single column.
  EXPECT_EQ(carrier->stack->numRows, 1);
  EXPECT_EQ(carrier->stack->numCols, 1);
  EXPECT_NE(carrier->humanoidAnimationControl.Get(), nullptr);
  auto* pose = u->GetComponent<HumanoidAnimationControl>();
  ASSERT_NE(pose, nullptr);
  EXPECT_NE(pose->skin.Get(), nullptr);
  EXPECT_FALSE(u->stackUpgradeSizes.empty());
  // Carrying size and walking speed are picked by the same level, so the lists must be equally
  // long.
  EXPECT_EQ(u->stackUpgradeSizes.size(), u->upgradeSpeeds.size());
  // Unlike the truck's lists, these may repeat a value: an upgrade may raise only the size or only
  // the speed, but it may not lower either.
  EXPECT_TRUE(std::is_sorted(u->stackUpgradeSizes.begin(), u->stackUpgradeSizes.end()));
  EXPECT_TRUE(std::is_sorted(u->upgradeSpeeds.begin(), u->upgradeSpeeds.end()));
  EXPECT_NE(u->gameObject().tag, "Player") << "coins are for the cook";
  EXPECT_FALSE(u->GetComponentsInChildren<MeshRenderer>().empty());
  // The first frame copies the entries for level 0 to the carrier's stack and to the agent.
  RunFrames(1);
  EXPECT_EQ(carrier->stack->maxNumItems, u->stackUpgradeSizes[0]);
  EXPECT_EQ(u->agent->speed, u->upgradeSpeeds[0]);
}

}  // namespace
}  // namespace bistro::testing
