// The unloader worker's choices of truck and cooker, its arrivals, its wait
// for an open cooker and its upgrades, with the shipped worker, cooker and
// truck bay templates under a level. The choice tests stand the worker at
// its target by hand; the last test lets it walk and carry for real.
#include "game/kitchen/unloader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/engine_components.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/rigidbody.h"
#include "game/items/register_character.h"
#include "game/levels/level.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Stands in for the upgrade pad: the worker asks it for the current index through IUpgradable, and
// a test changes currIdx to play an upgrade. The worker finds it when placed beneath it, as
// AddUnloader does.
class FakeUnloaderPad final : public Component, public IUpgradable {
  BISTRO_COMPONENT(FakeUnloaderPad)
 public:
  int currIdx = 0;
  template <class V>
  void Fields(V&) {}
  int GetCurrIdx() const override { return currIdx; }
};
BISTRO_COMPONENT_IMPL(FakeUnloaderPad)

class UnloaderTest : public KitchenFixture {
 protected:
  // A square floor the worker can walk on, under the level (bake it once everything stands).
  void WalkableFloor(float side) {
    // The box is 1 high and centred at -0.5, so its top lies at y 0, the height to which the
    // worker's targets are flattened. navStatic marks it for the bake.
    GameObject* floor = world->CreateGameObject("Floor", &root->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<BoxCollider>();
    box->size = {side, 1, side};
    box->navStatic = true;
  }
  NavMesh& nav() { return world->GetSystem<NavMesh>(); }

  // Builds an inactive level with an empty kitchen and a pad. Tests add stations and a worker
  // beneath it, adjust them while nothing runs, and then call Open.
  void SetUp() override {
    KitchenFixture::SetUp();
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterCharacterComponents(r);
    root = world->CreateGameObject("Level1");
    // Kept inactive until Open, so the components first run when the whole level stands and its
    // settings are in place.
    root->SetActive(false);
    level = root->AddComponent<Level>();
    kitchen = world->CreateGameObject("Kitchen", &root->transform());
    // The level finds its cookers through this parent, so a cooker counts for the worker just by
    // being placed under the kitchen.
    level->cookerParents = {Ref<GameObject>(kitchen)};
    pad = world->CreateGameObject("UnloaderPad", &root->transform())->AddComponent<FakeUnloaderPad>();
  }

  // Returns null after recording a failure if the template is missing; the helpers below pass that
  // null on.
  GameObject* Place(const std::string& templ, Transform& parent, const Vector3& at) {
    GameObject* tpl = Resources::Load(templ);
    EXPECT_NE(tpl, nullptr) << templ;
    return tpl ? world->Instantiate(*tpl, at, math::kIdentity, &parent) : nullptr;
  }
  // A cooker whose belt stands still unless `running`.
  Cooker* AddCooker(const Vector3& at, bool running = false) {
    GameObject* g = Place("Stations/BurgerCooker", kitchen->transform(), at);
    if (!g) return nullptr;
    // Numbered by the child count after placing, so the names start at "Cooker1" and differ. Saved
    // piles are keyed by the station's name, and equal names would share one.
    g->name = "Cooker" + std::to_string(kitchen->transform().childCount());
    auto* c = g->GetComponent<Cooker>();
    // Only the cooker component is switched off. Its piles can still be filled and counted, and
    // the raw counts do not change through cooking while a test compares them.
    c->SetEnabled(running);
    return c;
  }
  // A bay whose truck stands still unless `running`.
  Truck* AddTruck(const Vector3& at, bool running = false) {
    GameObject* g = Place("Stations/TruckBay", root->transform(), at);
    if (!g) return nullptr;
    // The argument includes inactive objects, which is needed because the level is still closed at
    // this point.
    auto* t = g->GetComponentInChildren<Truck>(true);
    // The truck's save key is built from its own name, so each truck gets a different one:
    // "Truck0", "Truck1" and so on.
    t->gameObject().name = "Truck" + std::to_string(level->trucks.size());
    t->SetEnabled(running);
    // The level's list keeps the order in which trucks are added, and that order settles ties
    // between equally full ones.
    level->trucks.emplace_back(t);
    return t;
  }
  Unloader* AddUnloader(const Vector3& at) {
    // Placed under the pad, which is where the worker looks for its upgrade index.
    GameObject* g = Place("Characters/Unloader", pad->transform(), at);
    return g ? g->GetComponent<Unloader>() : nullptr;
  }
  void Open() {
    // Wakes everything at once and lets the first frame run. From here on, changes to a worker's
    // lists no longer come before its start.
    root->SetActive(true);
    RunFrames(1);
  }
  void Fill(Stack& pile, int n) {
    // Adds n fresh raw items. A refused item ends this helper only and not the calling test, and a
    // count of 0 adds nothing.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(pile.AddItem(Item("Items/BurgerRaw")));
  }
  // Drops the height, because the worker's target lies on the ground while the standing points of
  // trucks and cookers may not.
  static Vector3 Ground(const Vector3& p) { return {p.x, 0, p.z}; }
  // Stands the worker on its target, as if it had walked there.
  void Arrive(Unloader& u) {
    // Skips the walk, so the choice tests need no baked floor. The frame afterwards lets the
    // worker notice that it has arrived.
    u.transform().SetPosition(u.target);
    RunFrames(1);
  }
  static Stack& Carried(Unloader& u) { return *u.player->stack; }

  GameObject* root = nullptr;
  GameObject* kitchen = nullptr;
  Level* level = nullptr;
  FakeUnloaderPad* pad = nullptr;
};

// The index the pad reports, and the capacity and speed the worker must take from its lists for
// it.
struct UpgradeCase {
  int currIdx;
  int capacity;
  float speed;
};

class UnloaderUpgrade : public UnloaderTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UnloaderUpgrade, ThePadIndexPicksSpeedAndCapacityClampedToTheLists) {
  const UpgradeCase& c = GetParam();
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  // The test sets lists of its own before Open, so the expected numbers do not depend on the
  // shipped worker's values.
  u->stackUpgradeSizes = {3, 5, 7};
  u->upgradeSpeeds = {2.5f, 3.2f, 4};
  pad->currIdx = c.currIdx;
  Open();
  // lvlNum keeps the index as the pad gave it, even 6 or -1. Only the lookups in the lists are
  // clamped.
  EXPECT_EQ(u->lvlNum, c.currIdx);
  EXPECT_EQ(Carried(*u).maxNumItems, c.capacity);
  EXPECT_EQ(Carried(*u).numHigh, c.capacity) << "one column as tall as the capacity";
  EXPECT_FLOAT_EQ(u->agent->speed, c.speed);
}

// With three entries in each list, index 6 uses the last (7 and 4) and -1 the first (3 and 2.5).
INSTANTIATE_TEST_SUITE_P(Indices, UnloaderUpgrade,
                         ::testing::Values(UpgradeCase{0, 3, 2.5f}, UpgradeCase{1, 5, 3.2f}, UpgradeCase{2, 7, 4},
                                           UpgradeCase{6, 7, 4}, UpgradeCase{-1, 3, 2.5f}));

TEST_F(UnloaderTest, WithoutAPadTheIndexIsZero) {
  AddTruck({0, 0, 6});
  GameObject* tpl = Resources::Load("Characters/Unloader");
  ASSERT_NE(tpl, nullptr);
  // Placed straight under the level and not under the pad, so there is nothing for it to find
  // above itself.
  auto* u = world->Instantiate(*tpl, &root->transform())->GetComponent<Unloader>();
  Open();
  EXPECT_EQ(u->upgradable.Get(), nullptr);
  EXPECT_EQ(u->CurrentUpgradeIndex(), 0);
  EXPECT_EQ(Carried(*u).maxNumItems, u->stackUpgradeSizes.at(0));
}

TEST_F(UnloaderTest, StartsForTheTruckAQuarterSecondAfterItIsEnabled) {
  Truck* t = AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  // Switched off before the level opens, so the delay is timed from the moment the test activates
  // the worker and not from Open.
  u->gameObject().SetActive(false);
  Open();
  u->gameObject().SetActive(true);
  // An infinite target stands for no destination so far. The checks after 0.2 and 0.3 seconds then
  // bracket the quarter second delay.
  EXPECT_TRUE(std::isinf(u->target.x)) << "no destination yet";
  RunSeconds(0.2f);
  EXPECT_TRUE(std::isinf(u->target.x));
  RunSeconds(0.1f);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck);
  // The worker compares distances against a flattened target, while its agent is given the
  // standing point with its height.
  EXPECT_EQ(u->target, Ground(t->GetUnloaderTarget()));
  EXPECT_EQ(u->agent->destination(), t->GetUnloaderTarget());
}

// The lists run in parallel, one entry per truck; chosen is the index of the expected one.
struct TruckChoiceCase {
  const char* name;
  std::vector<int> unloaded;
  std::vector<bool> active;
  int chosen;
};

class UnloaderTruckChoice : public UnloaderTest, public ::testing::WithParamInterface<TruckChoiceCase> {};

TEST_P(UnloaderTruckChoice, PicksTheFullestActiveTruckTiesToTheEarlier) {
  const TruckChoiceCase& c = GetParam();
  std::vector<Truck*> trucks;
  for (size_t i = 0; i < c.unloaded.size(); ++i) trucks.push_back(AddTruck({6.0f * static_cast<float>(i), 0, 6}));
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  for (size_t i = 0; i < trucks.size(); ++i) {
    // The piles are filled while the bays are open, and only then is the truck's parent switched
    // on or off, which closes the bay together with its pile.
    Fill(*trucks[i]->unloadedRawStack, c.unloaded[i]);
    trucks[i]->transform().parent()->gameObject().SetActive(c.active[i]);
  }
  // Called directly, so the choice is made with the piles just set up and does not wait for the
  // start delay.
  u->GoToTruck();
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck);
  EXPECT_EQ(u->target, Ground(trucks[static_cast<size_t>(c.chosen)]->GetUnloaderTarget()));
}

// A closed truck does not win by its pile: with 1 and 4 items and the second closed, the first is
// taken. If no open truck holds anything, the first in the list is taken even when it is closed,
// as in the case with 5 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnloaderTruckChoice,
    ::testing::Values(TruckChoiceCase{"Tie", {3, 3}, {true, true}, 0},
                      TruckChoiceCase{"BothEmpty", {0, 0}, {true, true}, 0},
                      TruckChoiceCase{"Fuller", {1, 4}, {true, true}, 1},
                      TruckChoiceCase{"FullerButClosed", {1, 4}, {true, false}, 0},
                      TruckChoiceCase{"NoneActiveHasItemsFirstAnyway", {5, 0}, {false, true}, 0},
                      TruckChoiceCase{"ThreeWay", {2, 6, 6}, {true, true, true}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnloaderTest, EqualEmptyCookersAreChosenByTheRandomStart) {
  std::vector<Cooker*> cookers;
  for (int i = 0; i < 3; ++i) cookers.push_back(AddCooker({6.0f * static_cast<float>(i), 0, -4}));
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  // Five items put the third cooker out of the running, but a search can still start at it.
  Fill(*cookers[2]->rawStack, 5);

  constexpr int kDraws = 3000;
  std::vector<int> picks(3, 0);
  // The search starts at a random index, goes round the list and keeps the first of the emptiest.
  // Starts 0 and 1 find their own cooker, and start 2 passes the busy one and wraps round to 0, so
  // cooker 0 is expected in two of three draws.
  for (int n = 0; n < kDraws; ++n) {
    u->GoToCooker();
    for (size_t i = 0; i < 3; ++i) picks[i] += u->targetCooker.Get() == cookers[i];
  }
  EXPECT_EQ(picks[0] + picks[1], kDraws);
  EXPECT_EQ(picks[2], 0);
  // For 3000 draws the share has a standard deviation of about 0.0086, so a margin of 0.03 is some
  // three and a half of them: wide enough for chance, narrow enough to rule out an even split.
  EXPECT_NEAR(picks[0] / static_cast<double>(kDraws), 2.0 / 3.0, 0.03) << "starts at index 0 or 2";
  EXPECT_NEAR(picks[1] / static_cast<double>(kDraws), 1.0 / 3.0, 0.03) << "starts at index 1";
  EXPECT_EQ(u->targetType, Unloader::TargetType::Cooker);
  EXPECT_EQ(u->target, Ground(Unloader::CookerTarget(*u->targetCooker)));
  // Checks the same target by way of the cooker's child object, which shows that the standing
  // point comes from the template and not from the cooker's centre.
  EXPECT_EQ(u->target, Ground(u->targetCooker->transform().Find("UnloaderTarget")->position()));
}

// A level lists one cooker per upgrade form, all but one form of each hidden.
// Wherever the open forms sit in that list, two equally empty open cookers are
// chosen about equally often.
struct FormsCase {
  const char* name;
  std::vector<bool> open;  // the list, hidden forms included
  std::vector<int> raw;    // raw items on each open cooker, in list order
  uint32_t seed;
  // googletest uses this when it prints the parameter, so messages show the case name and not the
  // raw bytes of the struct.
  friend void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.name; }
};

class UnloaderTieAmongForms : public UnloaderTest, public ::testing::WithParamInterface<FormsCase> {};

TEST_P(UnloaderTieAmongForms, ChanceDecidesBetweenEquallyEmptyOpenCookers) {
  const FormsCase& c = GetParam();
  std::vector<Cooker*> open;
  for (size_t i = 0; i < c.open.size(); ++i) {
    // Laid out six to a row, 6 apart in x and 8 apart in z: the cooker at index 7 stands at x 6, z
    // -12. The long lists then do not overlap.
    Cooker* cooker = AddCooker({6.0f * static_cast<float>(i % 6), 0, -4.0f - 8.0f * static_cast<float>(i / 6)});
    ASSERT_NE(cooker, nullptr);
    if (c.open[i])
      open.push_back(cooker);
    else
      cooker->gameObject().SetActive(false);
  }
  // raw has an entry for each open cooker only, not for each in the list. A mismatch would make
  // the loops below read past its end.
  ASSERT_EQ(open.size(), c.raw.size());
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  // Makes sure the hidden forms are in the list the worker chooses from; without them the case
  // would not test what their positions do to the draw.
  ASSERT_EQ(level->GetCookers().size(), c.open.size());
  for (size_t i = 0; i < open.size(); ++i) Fill(*open[i]->rawStack, c.raw[i]);
  const int fewest = *std::min_element(c.raw.begin(), c.raw.end());

  // Seeded right before the draws, so they repeat from run to run whatever random numbers the
  // setup used.
  Random::InitState(c.seed);
  constexpr int kDraws = 300;
  std::vector<int> picks(open.size(), 0);
  for (int n = 0; n < kDraws; ++n) {
    u->GoToCooker();
    for (size_t i = 0; i < open.size(); ++i) picks[i] += u->targetCooker.Get() == open[i];
  }
  for (size_t i = 0; i < open.size(); ++i) {
    SCOPED_TRACE("open cooker " + std::to_string(i));
    // A busier cooker must not be picked even once, while those sharing the lowest count are held
    // to the band below.
    if (c.raw[i] != fewest) {
      EXPECT_EQ(picks[i], 0) << "only the emptiest are chosen";
      continue;
    }
    // Of 300 draws, each of the two tied cookers must get between 105 and 195.
    EXPECT_GE(picks[i], kDraws * 35 / 100);
    EXPECT_LE(picks[i], kDraws * 65 / 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UnloaderTieAmongForms,
    ::testing::Values(
        // The first cooker at its last form, the second at its first: adjacent in the list.
        FormsCase{"AdjacentForms", {false, false, false, false, false, true, true, false, false, false, false, false},
                  {0, 0}, 1},
        FormsCase{"AdjacentFormsOtherSeed",
                  {false, false, false, false, false, true, true, false, false, false, false, false}, {0, 0}, 77},
        FormsCase{"BothAtFirstForm", {true, false, false, false, false, false, true, false, false, false, false, false},
                  {2, 2}, 5},
        // Three cookers, the first busier: the two others tie.
        FormsCase{"ThreeCookersOneBusy",
                  {false, true, false, false, false, false, false, true, false, false, false, false,
                   false, true, false, false, false, false},
                  {7, 0, 0}, 9}),
    [](const auto& p) { return std::string(p.param.name); });

// Raw counts and open flags per cooker. In these cases one open cooker has strictly the fewest
// items, so the answer does not depend on chance.
struct CookerChoiceCase {
  const char* name;
  std::vector<int> raw;
  std::vector<bool> active;
  int chosen;
};

class UnloaderCookerChoice : public UnloaderTest, public ::testing::WithParamInterface<CookerChoiceCase> {};

TEST_P(UnloaderCookerChoice, PicksTheActiveCookerWithTheFewestRawItems) {
  const CookerChoiceCase& c = GetParam();
  std::vector<Cooker*> cookers;
  for (size_t i = 0; i < c.raw.size(); ++i) cookers.push_back(AddCooker({6.0f * static_cast<float>(i), 0, -4}));
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  for (size_t i = 0; i < cookers.size(); ++i) {
    Fill(*cookers[i]->rawStack, c.raw[i]);
    cookers[i]->gameObject().SetActive(c.active[i]);
  }
  // Repeated because the search starts at random: a single draw could hit the right cooker by
  // luck, while twenty make a wrong choice very likely to show.
  for (int n = 0; n < 20; ++n) {
    u->GoToCooker();
    EXPECT_EQ(u->targetCooker.Get(), cookers[static_cast<size_t>(c.chosen)]);
  }
}

// A closed cooker is passed over even when it is empty, and a lone open one is chosen although it
// holds 9.
INSTANTIATE_TEST_SUITE_P(Cases, UnloaderCookerChoice,
                         ::testing::Values(CookerChoiceCase{"Fewest", {4, 2, 7}, {true, true, true}, 1},
                                           CookerChoiceCase{"ClosedEmptyIsSkipped", {0, 3, 5}, {false, true, true}, 1},
                                           CookerChoiceCase{"OnlyOneOpen", {1, 9, 0}, {false, true, false}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnloaderTest, WithNoOpenCookerItParksAndPollsUntilOneOpens) {
  Cooker* c = AddCooker({0, 0, -4});
  Truck* t = AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  c->gameObject().SetActive(false);
  Open();
  RunSeconds(0.3f);
  ASSERT_EQ(u->target, Ground(t->GetUnloaderTarget()));
  // A full pile is what makes the worker leave the truck for a cooker on arrival.
  Fill(Carried(*u), Carried(*u).maxNumItems);
  // Counted before the worker arrives, so the wait for a cooker appears as exactly one routine
  // more.
  const int routinesBefore = world->routines().RunningCount();
  Arrive(*u);  // at the truck with a full pile
  RunSeconds(1);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Cooker);
  // With no cooker open the worker already counts as heading for one, but has no cooker set and
  // keeps its old target.
  EXPECT_EQ(u->targetCooker.Get(), nullptr);
  EXPECT_EQ(u->target, Ground(t->GetUnloaderTarget())) << "parked where it was";
  EXPECT_EQ(world->routines().RunningCount(), routinesBefore + 1) << "one wait, however often it asks";

  c->gameObject().SetActive(true);
  // The worker notices the opened cooker by asking again at intervals, so it gets up to 0.6
  // seconds and not a single frame.
  ASSERT_TRUE(RunUntil([&] { return u->targetCooker.Get() == c; }, 0.6f));
  EXPECT_EQ(u->target, Ground(Unloader::CookerTarget(*c)));
  // One more frame lets the routine finish, after which the count must be back where it began.
  RunFrames(1);
  EXPECT_EQ(world->routines().RunningCount(), routinesBefore) << "the wait ended";
}

TEST_F(UnloaderTest, WithNoCookersAtAllItWaitsWithoutFault) {
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  RunSeconds(0.3f);
  // The kitchen is empty here, so the search runs over a list without entries, first directly and
  // then from the wait during the following second.
  u->GoToCooker();
  RunSeconds(1);
  EXPECT_EQ(u->targetCooker.Get(), nullptr);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Cooker);
}

TEST_F(UnloaderTest, AtAnEmptyTruckPileItChoosesAgainAtOnceButAPartPileWaits) {
  Truck* first = AddTruck({0, 0, 6});
  Truck* second = AddTruck({6, 0, 6});
  AddCooker({0, 0, -4});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  RunSeconds(0.3f);
  ASSERT_EQ(u->target, Ground(first->GetUnloaderTarget())) << "both empty: the first";
  Arrive(*u);
  // Filled after the worker has reached the first truck. With nothing in hand at an empty pile it
  // chooses again each frame, so the second truck's 2 items draw it over within one.
  Fill(*second->unloadedRawStack, 2);
  RunFrames(1);
  EXPECT_EQ(u->target, Ground(second->GetUnloaderTarget())) << "empty-handed at an empty pile: chosen afresh";

  Arrive(*u);
  // Holding a single item is enough to keep it at this truck, even with 5 items at the other.
  // Choosing again is only for an empty-handed worker.
  Fill(Carried(*u), 1);  // part-filled: it stays though the other truck now has more
  Fill(*first->unloadedRawStack, 5);
  RunFrames(3);
  EXPECT_EQ(u->target, Ground(second->GetUnloaderTarget()));
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck);
}

TEST_F(UnloaderTest, AFullPileAtTheTruckGoesToTheEmptiestCookerAndAnEmptyOneBack) {
  Cooker* busy = AddCooker({0, 0, -4});
  Cooker* idle = AddCooker({6, 0, -4});
  Truck* t = AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  // With 4 raw items here and none at the other cooker, the choice is certain whatever the random
  // start.
  Fill(*busy->rawStack, 4);
  RunSeconds(0.3f);
  Arrive(*u);
  Fill(Carried(*u), Carried(*u).maxNumItems);
  RunFrames(1);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Cooker);
  EXPECT_EQ(u->targetCooker.Get(), idle);
  EXPECT_EQ(u->target, Ground(Unloader::CookerTarget(*idle)));

  // At the cooker the worker stays until its hands are empty; only the frame after the last item
  // is gone sends it back to the truck.
  Arrive(*u);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Cooker) << "it drops while it holds anything";
  while (StackItem* item = Carried(*u).RemoveTopItem()) world->Destroy(&item->gameObject());
  RunFrames(1);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck);
  EXPECT_EQ(u->target, Ground(t->GetUnloaderTarget()));
}

TEST_F(UnloaderTest, AtAFullOrClosedCookerItChoosesAnotherCooker) {
  Cooker* a = AddCooker({0, 0, -4});
  Cooker* b = AddCooker({6, 0, -4});
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  // Three items here make the empty cooker the sure first choice. Once that one is full, this one
  // has fewer and becomes the sure second.
  Fill(*b->rawStack, 3);
  RunSeconds(0.3f);
  Fill(Carried(*u), 2);
  u->GoToCooker();
  ASSERT_EQ(u->targetCooker.Get(), a);
  Arrive(*u);
  EXPECT_EQ(u->targetCooker.Get(), a) << "room left: it stays";
  Fill(*a->rawStack, a->rawStack->maxNumItems - a->rawStack->Count());  // whatever the worker dropped already
  RunFrames(1);
  EXPECT_EQ(u->targetCooker.Get(), b) << "full: chosen afresh";

  Arrive(*u);
  // With this one closed, the full cooker is the only one open. It is chosen all the same, because
  // the choice looks at which is emptiest and not at whether there is room.
  b->gameObject().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(u->targetCooker.Get(), a) << "closed: chosen afresh (a full cooker still counts)";
}

TEST_F(UnloaderTest, APadUpgradeWhileWalkingTakesEffectWithinAFrame) {
  AddCooker({0, 0, -4});
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({3, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  RunSeconds(0.3f);
  const float before = u->agent->speed;
  // Changed on the pad alone, without telling the worker, so the worker must look the index up by
  // itself as it walks.
  pad->currIdx = 1;
  RunFrames(1);
  EXPECT_EQ(u->lvlNum, 1);
  EXPECT_GT(u->agent->speed, before);
  EXPECT_EQ(u->agent->speed, u->upgradeSpeeds.at(1));
  EXPECT_EQ(Carried(*u).maxNumItems, u->stackUpgradeSizes.at(1));
}

TEST_F(UnloaderTest, AWorkerWithoutItsCarrierStaysPut) {
  // The bare object has neither the agent nor the carrier of the shipped worker, so it can pick a
  // truck but has no means to walk there.
  ExpectError("no NavMeshAgent on the same object");
  AddTruck({0, 0, 6});
  GameObject* g = world->CreateGameObject("LoneWorker", &root->transform());
  auto* u = g->AddComponent<Unloader>();
  Open();
  RunSeconds(1);
  EXPECT_EQ(g->transform().position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck) << "the start call still chose a truck";
}

// Walking to its cooker a full worker crosses another cooker's dishes and the
// bin: it swaps nothing and dumps nothing there, and drops its raw food at the
// cooker it chose.
TEST_F(UnloaderTest, OnTheWayItExchangesNothing) {
  WalkableFloor(30);
  Cooker* chosen = AddCooker({0, 0, -4});
  Cooker* other = AddCooker({8, 0, -4});
  AddTruck({0, 0, 6});
  GameObject* bin = Place("Stations/GarbageCan", root->transform(), {-6, 0, 2});
  ASSERT_NE(bin, nullptr);
  Unloader* u = AddUnloader({4, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  // The floor is baked after Open, when the stations are active and stand where they will stay.
  ASSERT_TRUE(nav().Bake(*root, "Level1")) << nav().lastError();
  RunSeconds(0.3f);
  // Four raw items here make the empty cooker the sure choice. The three dishes are what the
  // worker could wrongly take in exchange for its load.
  Fill(*other->rawStack, 4);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(other->cookedStack->AddItem(Item("Items/BurgerCooked")));
  const int capacity = Carried(*u).maxNumItems;
  Fill(Carried(*u), capacity);
  u->GoToCooker();
  ASSERT_EQ(u->targetCooker.Get(), chosen);

  // Held in each volume for a while, as if walking through slowly (the agent off holds it).
  u->agent->SetEnabled(false);
  for (GameObject* volume : {&other->cookedStack->gameObject(), bin}) {
    SCOPED_TRACE(volume->Path());
    u->transform().SetPosition(volume->transform().position());
    // A full second is given for an exchange to happen, far longer than walking past would take.
    RunSeconds(1);
    EXPECT_EQ(Carried(*u).Count(), capacity);
    // The count alone would miss a swap of raw food for dishes, so the kind of item is checked
    // too.
    EXPECT_EQ(Carried(*u).GetAllOfType(ItemType::Raw).size(), static_cast<size_t>(capacity)) << "still raw food";
    EXPECT_EQ(other->cookedStack->Count(), 3) << "the dishes stay";
  }
  u->agent->SetEnabled(true);  // it forgot its path: sent on again
  // Choosing again gives the agent a new destination; the cooker is the same one, as the piles
  // have not changed.
  u->GoToCooker();
  ASSERT_EQ(u->targetCooker.Get(), chosen);
  // This time it must really walk there, so it gets 20 seconds.
  ASSERT_TRUE(RunUntil([&] { return Carried(*u).Count() == 0; }, 20)) << "it drops everything at its cooker";
  EXPECT_GE(chosen->GetTotalItemsCount(), capacity);
  EXPECT_EQ(u->targetType, Unloader::TargetType::Truck);
}

// Its agent was sent to a floor point that the floor no longer ends at (it
// changed while a station popped in): the worker stops there, short of its
// target, is sent again and arrives.
TEST_F(UnloaderTest, StoppedShortOfItsTargetItIsSentAgain) {
  WalkableFloor(24);
  Cooker* c = AddCooker({0, 0, -4});
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({4, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  ASSERT_TRUE(nav().Bake(*root, "Level1")) << nav().lastError();
  RunSeconds(0.3f);
  const int capacity = Carried(*u).maxNumItems;
  Fill(Carried(*u), capacity);
  u->GoToCooker();
  ASSERT_EQ(u->targetCooker.Get(), c);
  // 0.3 to the side of the real target, so a worker standing there does not count as arrived.
  const Vector3 stale = u->target + Vector3{-0.3f, 0, 0};  // just beyond the arrival distance
  // Only the agent is redirected; the worker's own target stays at the cooker. That gap between
  // the two is what it has to notice.
  ASSERT_TRUE(u->agent->SetDestination(stale));

  ASSERT_TRUE(RunUntil([&] { return math::Distance(Ground(u->transform().position()), Ground(stale)) < 0.05f; }, 10));
  EXPECT_EQ(Carried(*u).Count(), capacity) << "short of its target it drops nothing";
  // The wait before it is sent again, plus three seconds for the last short walk and the dropping.
  ASSERT_TRUE(RunUntil([&] { return Carried(*u).Count() == 0; }, Unloader::kReaimAfter + 3)) << "sent again, it drops";
  // The drop must happen at the standing point itself, within the distance the worker takes as
  // arrived.
  EXPECT_LT(math::Distance(Ground(u->transform().position()), Ground(Unloader::CookerTarget(*c))),
            Unloader::kArrivalDistance);
  EXPECT_GE(c->GetTotalItemsCount(), capacity);
}

// A cooker popping in (scaled up past its size, then back) moves its
// standing point: the worker, sent while it was moved, walks to where it was,
// follows it from there and drops its load.
TEST_F(UnloaderTest, AStandingPointThatMovesIsFollowed) {
  WalkableFloor(24);
  Cooker* c = AddCooker({0, 0, -4});
  AddTruck({0, 0, 6});
  Unloader* u = AddUnloader({4, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  ASSERT_TRUE(nav().Bake(*root, "Level1")) << nav().lastError();
  RunSeconds(0.3f);
  const int capacity = Carried(*u).maxNumItems;
  Fill(Carried(*u), capacity);
  // The standing point is a child of the cooker, so a larger scale pushes it outwards, away from
  // the cooker's origin.
  c->transform().SetLocalScale(Vector3(1.25f));
  u->GoToCooker();
  ASSERT_EQ(u->targetCooker.Get(), c);
  // Already flattened to the ground, which is why it is compared further down without Ground.
  const Vector3 popped = u->target;
  RunFrames(1);
  // Back to normal size after one frame: the standing point moves in again while the worker is
  // still on its way to the old one.
  c->transform().SetLocalScale(Vector3(1));
  ASSERT_TRUE(RunUntil([&] { return math::Distance(Ground(u->transform().position()), popped) < 0.1f; }, 10));
  EXPECT_EQ(Carried(*u).Count(), capacity) << "where the point was, it reaches no pile";
  // Nothing in the test calls GoToCooker again, so the worker has to notice for itself that the
  // point is elsewhere.
  ASSERT_TRUE(RunUntil([&] { return Carried(*u).Count() == 0; }, Unloader::kReaimAfter + 3)) << "it follows and drops";
  EXPECT_GE(c->GetTotalItemsCount(), capacity);
}

// The whole loop on a baked floor with physics: the worker walks to the bay,
// its carrier takes raw items there, it walks to the cooker and drops them.
TEST_F(UnloaderTest, WalksRawFoodFromTheBayToTheCooker) {
  WalkableFloor(24);
  // Cooker and truck both run here, unlike in the choice tests, so the raw items come from the
  // truck's own unloading.
  Cooker* c = AddCooker({0, 0, -4}, true);
  Truck* t = AddTruck({0, 0, 4}, true);
  Unloader* u = AddUnloader({4, 0, 0});
  ASSERT_NE(u, nullptr);
  Open();
  ASSERT_TRUE(nav().Bake(*root, "Level1")) << nav().lastError();

  const int capacity = Carried(*u).maxNumItems;
  // The limit covers the truck backing in, its first delay, and one unloading after another until
  // the worker is full.
  ASSERT_TRUE(RunUntil([&] { return Carried(*u).Count() == capacity; }, 20)) << "it loads up at the bay";
  // Standing at its place there (it is sent on in the frame its pile fills).
  EXPECT_LT(math::Distance(Ground(u->transform().position()), Ground(t->GetUnloaderTarget())),
            Unloader::kArrivalDistance);
  ASSERT_TRUE(RunUntil([&] { return u->targetType == Unloader::TargetType::Cooker; }, 3)) << "then leaves";
  EXPECT_EQ(u->targetCooker.Get(), c);
  // The cooker's total is compared and not its raw pile, because this cooker is running while the
  // worker drops its load.
  ASSERT_TRUE(RunUntil([&] { return c->GetTotalItemsCount() >= capacity; }, 20)) << "and feeds the cooker";
  // Leaving for the truck again closes the loop: it shows that the worker emptied its hands and
  // chose its next target without help.
  ASSERT_TRUE(RunUntil([&] { return u->targetType == Unloader::TargetType::Truck; }, 5)) << "then goes back";
}

}  // namespace
}  // namespace bistro::testing
