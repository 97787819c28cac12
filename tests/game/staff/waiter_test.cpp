// The waiter's choice of station to load from (claims shared by waiters,
// the fallback), its loading and delivering arrivals, its search for a
// station that wants the load (parking, the three-second discard, orders
// that change on the way) and its upgrades, with the shipped waiter, cooker
// and drink machine templates under a level. Most tests stand the waiter at
// its target by hand; the last lets it walk and carry for real.
#include "game/staff/waiter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "staff_fixture.h"

namespace bistro::testing {
namespace {

class WaiterTest : public StaffFixture {
 protected:
  // The tests unpack this with a structured binding, so the order of the members matters. The
  // world owns the objects behind the pointers.
  struct TwoCookers {
    Cooker* a;
    Cooker* b;
    FakeOrderStation* t;
    Waiter* w;
  };
  // A burger cooker, a fries cooker beside it, a table across the room and a waiter between.
  TwoCookers TwoCookersAndATable() {
    // The burger cooker is added first, which makes it the station a waiter falls back to when
    // nothing matches.
    Cooker* a = AddCooker("BurgerCooker", {0, 0, -8});
    Cooker* b = AddCooker("FriesCooker", {8, 0, -8});
    FakeOrderStation* t = AddTable({0, 0, 8});
    // The waiter may be null if its template fails to load, so tests assert `w` after unpacking.
    return {a, b, t, AddWaiter({3, 0, 0})};
  }
};

struct UpgradeCase {
  int currIdx;
  int capacity;
  float speed;
};

class WaiterUpgrade : public WaiterTest, public ::testing::WithParamInterface<UpgradeCase> {};

// The index is clamped only for the lookup: 5 reads the last entries (7 and 4) and -2 the first (3
// and 2.5), while lvlNum keeps the raw index.
TEST_P(WaiterUpgrade, ThePadIndexPicksSpeedAndCapacityClampedToTheLists) {
  const UpgradeCase& c = GetParam();
  AddCooker("BurgerCooker", {0, 0, -4});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  // Both lists are replaced before Open, so the expected values don't depend on the template's own
  // numbers.
  w->stackUpgradeSizes = {3, 5, 7};
  w->upgradeSpeeds = {2.5f, 3.2f, 4};
  Open();
  EXPECT_EQ(w->lvlNum, 0);
  // The pad changes after the waiter has started, so the new level must be noticed in a running
  // frame and not just at start.
  pad->currIdx = c.currIdx;
  RunFrames(1);
  EXPECT_EQ(w->lvlNum, c.currIdx) << "re-applied in the next frame";
  // The carrying limit and the pile height have to move together, so both are compared with the
  // same capacity.
  EXPECT_EQ(Carried(*w).maxNumItems, c.capacity);
  EXPECT_EQ(Carried(*w).numHigh, c.capacity);
  EXPECT_FLOAT_EQ(w->agent->speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Indices, WaiterUpgrade,
                         ::testing::Values(UpgradeCase{0, 3, 2.5f}, UpgradeCase{1, 5, 3.2f}, UpgradeCase{2, 7, 4},
                                           UpgradeCase{5, 7, 4}, UpgradeCase{-2, 3, 2.5f}));

TEST_F(WaiterTest, StartsChoosingOnceItsObjectIsActive) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -4});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  // Switched off before the level opens, so nothing of the waiter's start has run by the time it
  // is hired.
  w->gameObject().SetActive(false);  // hired later
  Open();
  RunSeconds(1);
  // An infinite target marks a waiter that has not been sent anywhere yet.
  EXPECT_TRUE(std::isinf(w->target.x)) << "no destination while locked";
  w->transform().SetPosition({2, 0, 1});
  w->gameObject().SetActive(true);
  // Checked before a frame runs, so the idle spot has to be taken during activation itself.
  EXPECT_EQ(w->waitPos, (Vector3{2, 0, 1})) << "its idle spot is where it was hired";
  RunFrames(1);  // an empty-handed waiter chooses every frame, the first one included
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker);
  EXPECT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(c));
  EXPECT_EQ(w->target, Ground(c->GetWaiterTarget()));
  // Ties the loading point to the template's WaiterTarget child, brought down to floor height.
  EXPECT_EQ(w->target, Ground(c->transform().Find("WaiterTarget")->position()));
  EXPECT_FALSE(w->player->enabled()) << "the carrier is off while walking";
  EXPECT_FALSE(w->player->canPickup);
  RunSeconds(0.3f);  // and once more by the delayed start call
  // By now it has chosen many times. A count of 1 shows that a new choice replaces the waiter's
  // old claim and does not add to it.
  EXPECT_EQ(Waiter::waiterTargetCookers.size(), 1u);
}

// Stations: 0 burger cooker, 1 fries cooker, 2 coffee machine (cookers come first).
struct ChoiceCase {
  // The three lists are indexed by station, and `chosen` is an index into the same order.
  const char* name;
  std::vector<int> ready;
  std::vector<int> wanted;  // split over two tables
  std::vector<bool> active;
  int chosen;
};

class WaiterChoice : public WaiterTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The expected choices fit a score per station of the smaller of its ready items and the total
// ordered of its dish. The highest score wins, and when all scores are 0 the first station is
// taken.
TEST_P(WaiterChoice, PicksTheActiveStationWhoseReadyItemsBestMatchTheOrders) {
  const ChoiceCase& c = GetParam();
  Cooker* burgers = AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* fries = AddCooker("FriesCooker", {8, 0, -8});
  DrinkMachine* coffee = AddMachine("CoffeeCupMachine", {-8, 0, -8});
  ASSERT_TRUE(burgers && fries && coffee);
  FakeOrderStation* a = AddTable({0, 0, 8});
  FakeOrderStation* b = AddTable({6, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  // Stations and foods are listed in the same order as the case's lists, so one index serves all
  // of them.
  const std::vector<WaiterPickup*> stations{burgers, fries, coffee};
  const std::vector<Food*> foods{burgers->GetFood(), fries->GetFood(), coffee->GetFood()};
  Ready(*burgers, c.ready[0]);
  Ready(*fries, c.ready[1]);
  Ready(*coffee, c.ready[2]);
  for (size_t i = 0; i < 3; ++i) {
    // The first table gets the larger half: 3 wanted becomes 2 here and 1 at the other table. A 0
    // still writes a line, which must count as no order.
    Order(*a, foods[i], c.wanted[i] - c.wanted[i] / 2);
    Order(*b, foods[i], c.wanted[i] / 2);
  }
  // Closed after its items and orders are in place, so a closed station can hold the best score
  // and must still be passed over.
  burgers->gameObject().SetActive(c.active[0]);
  fries->gameObject().SetActive(c.active[1]);
  coffee->gameObject().SetActive(c.active[2]);
  Begin();
  WaiterPickup* chosen = stations[static_cast<size_t>(c.chosen)];
  EXPECT_EQ(w->currCooker.Get(), chosen);
  EXPECT_EQ(w->currFood.Get(), chosen->GetFood());
  EXPECT_EQ(w->target, Ground(chosen->GetWaiterTarget()));
  // The agent is given the station's own loading point, while `target` is the same point brought
  // down to the floor.
  EXPECT_EQ(w->agent->destination(), chosen->GetWaiterTarget());
  ASSERT_EQ(Waiter::waiterTargetCookers.size(), 1u);
  EXPECT_EQ(Waiter::waiterTargetCookers[0].Get(), chosen) << "one claim, however often it re-chose";
}

// BestMatch scores min(3, 1) = 1 against min(2, 2) = 2, so the fries win although more burgers are
// ready. In OrdersOfBothTablesAddUp, 4 splits into 2 + 2 and 3 into 2 + 1. The totals give 4
// against 3, where the first table alone would give a tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaiterChoice,
    ::testing::Values(ChoiceCase{"BestMatch", {3, 2, 0}, {1, 2, 0}, {true, true, true}, 1},
                      ChoiceCase{"ReadyBeyondWhatIsWantedDoesNotCount", {9, 2, 0}, {2, 4, 0}, {true, true, true}, 0},
                      ChoiceCase{"OrdersOfBothTablesAddUp", {4, 3, 0}, {4, 3, 0}, {true, true, true}, 0},
                      ChoiceCase{"TieKeepsTheEarlier", {2, 2, 2}, {2, 2, 2}, {true, true, true}, 0},
                      ChoiceCase{"ClosedStationIsSkipped", {3, 1, 0}, {3, 1, 0}, {false, true, true}, 1},
                      ChoiceCase{"DrinkMachine", {1, 0, 4}, {1, 0, 3}, {true, true, true}, 2},
                      ChoiceCase{"NothingOrderedFallsBackToTheFirst", {3, 3, 3}, {0, 0, 0}, {true, true, true}, 0},
                      ChoiceCase{"NothingReadyFallsBackToTheFirst", {0, 0, 0}, {2, 2, 2}, {true, true, true}, 0},
                      ChoiceCase{"FallbackIgnoresTheFirstBeingClosed", {0, 0, 0}, {0, 0, 0}, {false, true, true},
                                 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Claims are shared by the waiters through a static list, so what one waiter picks limits the
// next.
TEST_F(WaiterTest, TheSecondWaiterSkipsTheStationTheFirstClaimed) {
  Cooker* few = AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* many = AddCooker("BurgerCooker", {8, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* first = AddWaiter({3, 0, 0});
  Waiter* second = AddWaiter({5, 0, 0});
  ASSERT_TRUE(first && second);
  Open();
  Ready(*few, 2);
  Ready(*many, 4);
  // Six ordered is more than either cooker has ready, so the scores are the ready counts, 2 and 4.
  Order(*t, few->GetFood(), 6);
  Begin();
  EXPECT_EQ(first->currCooker.Get(), static_cast<WaiterPickup*>(many));
  EXPECT_EQ(second->currCooker.Get(), static_cast<WaiterPickup*>(few)) << "even though the other has more ready";
  // Each new choice lifts the waiter's own claim but must respect the other's. If it did not, the
  // two would swap stations or meet at one.
  RunFrames(5);  // both keep re-choosing while they walk empty-handed
  EXPECT_EQ(first->currCooker.Get(), static_cast<WaiterPickup*>(many));
  EXPECT_EQ(second->currCooker.Get(), static_cast<WaiterPickup*>(few));
  EXPECT_EQ(Waiter::waiterTargetCookers.size(), 2u);
}

// Without orders each station scores 0, whatever lies ready, so both waiters end up at the
// fallback.
TEST_F(WaiterTest, WithNoOrderEveryWaiterClaimsTheFirstCookerLoadsAndParksWithTheLoad) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* other = AddCooker("FriesCooker", {8, 0, -8});
  Waiter* first = AddWaiter({3, 0, 0});
  Waiter* second = AddWaiter({5, 0, 0});
  ASSERT_TRUE(first && second);
  Open();
  Ready(*c, 1);
  Ready(*other, 4);
  Begin();
  EXPECT_EQ(first->currCooker.Get(), static_cast<WaiterPickup*>(c));
  EXPECT_EQ(second->currCooker.Get(), static_cast<WaiterPickup*>(c)) << "the fallback ignores claims";
  EXPECT_EQ(Waiter::waiterTargetCookers.size(), 2u);

  Arrive(*first);
  EXPECT_TRUE(first->player->enabled());
  EXPECT_TRUE(first->player->canPickup);
  EXPECT_EQ(first->targetType, Waiter::TargetType::Cooker) << "room left and the cooker holds items: it waits";
  // The pile is filled by hand instead of waiting for the carrier. A full pile ends the loading
  // even though the cooker may still hold food.
  Carry(*first, c->cookedItemPrefab.Get(), Carried(*first).maxNumItems);
  RunFrames(1);
  EXPECT_EQ(first->targetType, Waiter::TargetType::Table);
  EXPECT_TRUE(first->waitingForTable);
  EXPECT_EQ(first->agent->destination(), first->waitPos);
  // Five seconds is past the three-second discard. The load survives because no dish is ordered
  // anywhere; the discard needs an order for something else.
  RunSeconds(5);
  EXPECT_TRUE(first->waitingForTable) << "nobody wants anything: it holds on";
  EXPECT_TRUE(Carried(*first).IsFull());
  // One claim belongs to the loaded waiter, the other to the one still choosing, which renews it
  // with each choice.
  EXPECT_EQ(std::count(Waiter::waiterTargetCookers.begin(), Waiter::waiterTargetCookers.end(), c), 2)
      << "the claim lasts while it holds the load";
}

TEST_F(WaiterTest, AClaimIsReleasedAtTheWaitersNextChoice) {
  auto [a, b, t, w] = TwoCookersAndATable();
  ASSERT_NE(w, nullptr);
  Open();
  Begin();
  ASSERT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(a));
  // Two ready and two ordered give the fries a score of 2 against 0, enough to pull the waiter off
  // its fallback.
  Ready(*b, 2);
  Order(*t, b->GetFood(), 2);
  RunFrames(1);  // walking empty-handed: chosen afresh
  EXPECT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(b));
  // The claim on the first cooker must be gone, or other waiters would keep skipping a station
  // nobody is walking to.
  ASSERT_EQ(Waiter::waiterTargetCookers.size(), 1u);
  EXPECT_EQ(Waiter::waiterTargetCookers[0].Get(), static_cast<WaiterPickup*>(b));
}

TEST_F(WaiterTest, AClaimOfADestroyedStationIsDropped) {
  AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* gone = AddCooker("BurgerCooker", {8, 0, -8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  // Put in the list by hand, so no waiter exists that would lift this claim later.
  Waiter::waiterTargetCookers.emplace_back(gone);  // another waiter's claim
  world->Destroy(&gone->gameObject());
  RunFrames(1);
  // The choice has to clear out the dead reference. The one claim left is the waiter's own on the
  // remaining cooker.
  Begin();
  EXPECT_EQ(Waiter::waiterTargetCookers.size(), 1u);
}

TEST_F(WaiterTest, AtTheCookerAFullPileOrAnEmptyCookerEndsTheLoading) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Ready(*c, 2);
  Order(*t, c->GetFood(), 5);
  Begin();
  Arrive(*w);
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker);
  // One item in hand, room for more and two still on the cooker: none of the reasons to leave
  // applies yet.
  Carry(*w, c->cookedItemPrefab.Get(), 1);
  RunFrames(3);
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker) << "it loads more than is ordered if the cooker has it";

  // The cooker runs out: it leaves with what it has.
  while (StackItem* item = c->cookedStack->RemoveTopItem()) world->Destroy(&item->gameObject());
  // An empty cooker is enough to end the loading, provided the waiter carries something. With
  // empty hands it stays, as the next test shows.
  RunFrames(1);
  ASSERT_EQ(w->targetType, Waiter::TargetType::Table);
  EXPECT_FALSE(w->waitingForTable);
  EXPECT_EQ(w->targetTable.Get(), static_cast<ITable*>(t));
  // The target lies about 0.1 short of the table's centre, so the check allows a small distance
  // and does not ask for equality.
  EXPECT_LT(math::Distance(w->target, Ground(t->transform().position())), 0.11f)
      << "just short of the station, toward the waiter";
  // The carrier is switched off for the walk, so that passing a pile does not change the load.
  EXPECT_FALSE(w->player->enabled());
  EXPECT_FALSE(w->player->canPickup);
}

// Empty-handed at an empty cooker while a table waits: no table wants an empty load, so
// it stays, hands off, and goes as soon as something gets ready elsewhere.
TEST_F(WaiterTest, EmptyHandedAtAnEmptyCookerItWaitsThereUntilAStationHasSomething) {
  auto [a, b, t, w] = TwoCookersAndATable();
  ASSERT_NE(w, nullptr);
  Open();
  // Both dishes are ordered but nothing is ready, so both stations score 0 and the first is taken.
  Order(*t, a->GetFood(), 2);
  Order(*t, b->GetFood(), 2);
  Begin();
  ASSERT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(a)) << "nothing ready anywhere: the first";
  Arrive(*w);
  // Twenty frames are checked one by one, because a waiter that flips between cooker and table
  // could look right on the last frame alone.
  for (int i = 0; i < 20; ++i) {
    RunFrames(1);
    ASSERT_EQ(w->targetType, Waiter::TargetType::Cooker) << "frame " << i;
    ASSERT_EQ(w->target, Ground(a->GetWaiterTarget())) << "frame " << i;
    ASSERT_FALSE(w->player->enabled()) << "no single item is taken: frame " << i;
  }
  // The fries now score min(2, 2) = 2 against 0 for the burgers, so the choice repeated each frame
  // moves the waiter on.
  Ready(*b, 2);
  RunFrames(1);
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker);
  EXPECT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(b)) << "the fries got ready";
  EXPECT_EQ(w->target, Ground(b->GetWaiterTarget()));
}

TEST_F(WaiterTest, AStationClosedWhileLoadingSendsTheWaiterToChooseAgain) {
  auto [a, b, t, w] = TwoCookersAndATable();
  ASSERT_NE(w, nullptr);
  Open();
  // The burgers score 3 and the fries 1, so the waiter starts at the burger cooker and has one
  // other station worth going to.
  Ready(*a, 3);
  Ready(*b, 1);
  Order(*t, a->GetFood(), 3);
  Order(*t, b->GetFood(), 1);
  Begin();
  ASSERT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(a));
  Arrive(*w);
  // It holds an item here. On the way a load would stop it from choosing again, but a station that
  // closes while it loads must still release it, or it would stand there for good.
  Carry(*w, a->cookedItemPrefab.Get(), 1);
  a->gameObject().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker);
  EXPECT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(b));
  EXPECT_EQ(w->target, Ground(b->GetWaiterTarget()));
}

TEST_F(WaiterTest, UnwantedLoadIsDestroyedAfterThreeSecondsAndLeavesThePile) {
  // Fries are added first here, so the fallback loads the dish that nobody will order.
  Cooker* fries = AddCooker("FriesCooker", {0, 0, -8});
  Cooker* burgers = AddCooker("BurgerCooker", {8, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Begin();
  ASSERT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(fries)) << "nothing ordered: the first cooker";
  Arrive(*w);
  Carry(*w, fries->cookedItemPrefab.Get(), Carried(*w).maxNumItems);
  // The references are copied before the discard, since the pile's own list will be empty
  // afterwards. Through them the test can see that the items were destroyed and not merely dropped
  // from the pile.
  std::vector<Ref<StackItem>> load = Carried(*w).stackItems;
  // This order starts the discard. Without any order the waiter would hold its load, as in the
  // test with no orders.
  Order(*t, burgers->GetFood(), 2);  // something else is wanted
  RunFrames(1);
  ASSERT_TRUE(w->waitingForTable);
  EXPECT_EQ(w->GetStackCurrFoodCount(Carried(*w)), Carried(*w).maxNumItems);
  // 2.7 seconds stays under the three-second limit. The wait of up to 0.6 more that follows
  // reaches 3.3, so the discard is caught from both sides.
  RunSeconds(2.7f);
  EXPECT_TRUE(w->waitingForTable) << "still looking";
  EXPECT_EQ(Carried(*w).Count(), Carried(*w).maxNumItems);

  Ready(*burgers, 2);  // what the choice after the discard finds
  ASSERT_TRUE(RunUntil([&] { return !w->waitingForTable; }, 0.6f));
  // Checked before another frame runs: the pile must be cleared together with the discard. Entries
  // left in it would make the waiter count as loaded or full.
  EXPECT_EQ(Carried(*w).Count(), 0) << "the destroyed items left the pile's list";
  EXPECT_TRUE(Carried(*w).stackItems.empty());
  EXPECT_FALSE(Carried(*w).IsFull());
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker);
  EXPECT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(burgers));
  // The items leave the pile at once, but the objects themselves are looked for after a further
  // frame.
  RunFrames(1);
  for (const Ref<StackItem>& item : load) EXPECT_EQ(item.Get(), nullptr) << "the load is gone";

  // Not jammed: the next load is taken as usual.
  Arrive(*w);
  RunFrames(2);
  EXPECT_EQ(w->targetType, Waiter::TargetType::Cooker) << "an empty pile waits at the burgers";
  EXPECT_TRUE(w->player->enabled());
  EXPECT_TRUE(w->player->canPickup);
}

TEST_F(WaiterTest, AParkedWaiterLeavesAsSoonAsAStationWantsItsLoad) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Begin();
  Arrive(*w);
  Carry(*w, c->cookedItemPrefab.Get(), Carried(*w).maxNumItems);
  // Four seconds is longer than the discard time, but with nothing ordered the load is kept.
  RunSeconds(4);
  ASSERT_TRUE(w->waitingForTable);
  // A single burger is enough, although the waiter carries a full pile. A table matches if it
  // wants any of the dish, not the whole load.
  Order(*t, c->GetFood(), 1);
  ASSERT_TRUE(RunUntil([&] { return !w->waitingForTable; }, 0.3f));
  EXPECT_EQ(w->targetTable.Get(), static_cast<ITable*>(t));
  EXPECT_EQ(Carried(*w).Count(), Carried(*w).maxNumItems) << "nothing was thrown away";
}

// Starts each test with the waiter walking to a table and a full pile in hand, so the tests differ
// just in what changes before it arrives.
class WaiterAtTable : public WaiterTest {
 protected:
  // A waiter on its way to `first` with burgers, `second` also open.
  void SetUp() override {
    WaiterTest::SetUp();
    cooker = AddCooker("BurgerCooker", {0, 0, -8});
    fries = AddCooker("FriesCooker", {8, 0, -8});
    first = AddTable({0, 0, 8});
    second = AddTable({8, 0, 8});
    waiter = AddWaiter({3, 0, 0});
    ASSERT_NE(waiter, nullptr);
    Open();
    burger = cooker->GetFood();
    Ready(*cooker, 3);
    // Only the first table has an order. Tables are drawn at random among those that match, so
    // this is what makes the target certain.
    Order(*first, burger, 3);
    Begin();
    ASSERT_EQ(waiter->currCooker.Get(), static_cast<WaiterPickup*>(cooker));
    Arrive(*waiter);
    // These burgers are spawned, not taken from the cooker. The full pile makes the next frame end
    // the loading.
    Carry(*waiter, cooker->cookedItemPrefab.Get(), Carried(*waiter).maxNumItems);
    RunFrames(1);
    // If this fails, the test body is not run, so the tests may rely on the first table being the
    // target.
    ASSERT_EQ(waiter->targetTable.Get(), static_cast<ITable*>(first));
  }
  Cooker* cooker = nullptr;
  Cooker* fries = nullptr;
  FakeOrderStation* first = nullptr;
  FakeOrderStation* second = nullptr;
  Waiter* waiter = nullptr;
  Food* burger = nullptr;
};

TEST_F(WaiterAtTable, AtTheTableTheCarrierHandsOverUntilThePileIsEmpty) {
  Arrive(*waiter);
  EXPECT_TRUE(waiter->player->enabled());
  EXPECT_TRUE(waiter->player->canPickup);
  EXPECT_EQ(waiter->targetType, Waiter::TargetType::Table);
  while (StackItem* item = Carried(*waiter).RemoveTopItem()) world->Destroy(&item->gameObject());
  // The table's order for 3 still stands, since the items were removed by hand. It is the empty
  // pile, not a filled order, that sends the waiter back.
  RunFrames(1);
  EXPECT_EQ(waiter->targetType, Waiter::TargetType::Cooker);
  EXPECT_FALSE(waiter->player->canPickup);
}

TEST_F(WaiterAtTable, WhenTheTableNoLongerWantsItOnTheWayItGoesToAnotherThatDoes) {
  // The line stays in the map with a count of 0, which must read as no longer wanted.
  Order(*first, burger, 0);  // served by the cook meanwhile
  // The first table still has an open order, just not for burgers. The waiter must look for its
  // own dish and not for any order.
  Order(*first, fries->GetFood(), 2);
  Order(*second, burger, 1);
  // The order is checked again on arrival, so a table that changed its mind during the walk is
  // noticed here.
  Arrive(*waiter);
  EXPECT_FALSE(waiter->waitingForTable);
  EXPECT_EQ(waiter->targetTable.Get(), static_cast<ITable*>(second));
  EXPECT_LT(math::Distance(waiter->target, Ground(second->transform().position())), 0.11f);
}

TEST_F(WaiterAtTable, WhenNobodyWantsItAnyMoreButOthersAreWantedTheLoadGoesAfterThreeSeconds) {
  Order(*first, burger, 0);
  // The fries order is what separates this test from the next one: something else is wanted, so
  // the burgers are given up.
  Order(*first, fries->GetFood(), 2);
  Arrive(*waiter);
  EXPECT_TRUE(waiter->waitingForTable);
  EXPECT_EQ(waiter->agent->destination(), waiter->waitPos);
  // 3.5 seconds leaves half a second beyond the discard time for the waiter to notice.
  ASSERT_TRUE(RunUntil([&] { return !waiter->waitingForTable; }, 3.5f));
  EXPECT_EQ(Carried(*waiter).Count(), 0);
  EXPECT_EQ(waiter->targetType, Waiter::TargetType::Cooker);
}

TEST_F(WaiterAtTable, WhenAllOrdersAreGoneItParksWithItsLoad) {
  // Clearing removes the lines altogether. With no order left for any dish the discard does not
  // apply, so five seconds later the pile is still full.
  first->orders->clear();
  Arrive(*waiter);
  EXPECT_TRUE(waiter->waitingForTable);
  RunSeconds(5);
  EXPECT_TRUE(waiter->waitingForTable);
  EXPECT_TRUE(Carried(*waiter).IsFull());
}

TEST_F(WaiterAtTable, ALoadOfAnotherDishTakenOnTheWayIsServedWhereThatDishIsWanted) {
  // Passing the fries' pile with the carrier on, it came away with fries only.
  while (StackItem* item = Carried(*waiter).RemoveTopItem()) world->Destroy(&item->gameObject());
  // The waiter set out with burgers as its dish and now holds two fries, while the first table
  // still wants 3 burgers.
  Carry(*waiter, fries->cookedItemPrefab.Get(), 2);
  Order(*second, fries->GetFood(), 2);
  Arrive(*waiter);
  // On arrival the dish is taken from what is in the pile, not from the station it last chose.
  EXPECT_EQ(waiter->currFood.Get(), fries->GetFood());
  EXPECT_FALSE(waiter->waitingForTable);
  EXPECT_EQ(waiter->targetTable.Get(), static_cast<ITable*>(second))
      << "the burgers' table would never take fries: it would stand there for ever";
}

TEST_F(WaiterTest, AStationThatMovesWhileTheWaiterWalksThereIsFollowed) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Ready(*c, 2);
  Order(*t, c->GetFood(), 2);
  Begin();
  ASSERT_EQ(w->currCooker.Get(), static_cast<WaiterPickup*>(c));
  Carry(*w, c->cookedItemPrefab.Get(), 1);  // not empty-handed: no new choice on the way
  // An upgrade's form pops in scaled: its loading point is off until it settles.
  c->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  // This frame lets the waiter aim at the shifted loading point, so the next one has something to
  // correct.
  RunFrames(1);
  const Vector3 popped = w->target;
  c->transform().SetLocalScale({1, 1, 1});
  RunFrames(1);
  // Makes sure the scaling really moved the loading point. Otherwise the closeness checks below
  // would pass without the waiter following anything.
  EXPECT_GT(math::Distance(popped, Ground(c->GetWaiterTarget())), 0.1f);
  // 0.06 is less than the shift of over 0.1 just checked, so a target left at the old point would
  // fail.
  EXPECT_LT(math::Distance(w->target, Ground(c->GetWaiterTarget())), 0.06f) << "it aims where the station is now";
  EXPECT_LT(math::Distance(Ground(w->agent->destination()), Ground(c->GetWaiterTarget())), 0.06f);
}

TEST_F(WaiterAtTable, TheStationStaysClaimedWhileItsWaiterDelivers) {
  // Added after the level opened, which is why the second waiter is handed its stations directly
  // further down.
  Cooker* more = AddCooker("BurgerCooker", {16, 0, -8});
  ASSERT_NE(more, nullptr);
  more->transform().SetParent(&kitchen->transform());
  Ready(*cooker, 3);
  Ready(*more, 1);
  // Seven burgers are now ordered over both tables, so the scores are the ready counts. The
  // claimed cooker has far more than the single burger of the other and would win if it were not
  // claimed.
  Order(*second, burger, 4);
  // A second waiter choosing now skips the delivering waiter's cooker.
  GameObject* g = Place("Characters/Waiter", pad->transform(), {5, 0, 0});
  ASSERT_NE(g, nullptr);
  auto* other = g->GetComponent<Waiter>();
  other->waiterPickups = {Ref<WaiterPickup>(cooker), Ref<WaiterPickup>(more)};
  // Called directly with no frame in between, so the first waiter is still delivering and has had
  // no chance to release its claim.
  other->GoToCooker();
  EXPECT_EQ(other->currCooker.Get(), static_cast<WaiterPickup*>(more));
}

// Two tables qualify, one is closed and one wants another dish. The draw must be even between the
// first two and never reach the others.
TEST_F(WaiterTest, AMatchingStationIsChosenAtRandomAmongTheOpenOnesThatWantTheItem) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* f = AddCooker("FriesCooker", {8, 0, -8});
  std::vector<FakeOrderStation*> t{AddTable({0, 0, 8}), AddTable({4, 0, 8}, false), AddTable({8, 0, 8}),
                                   AddTable({12, 0, 8})};
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Order(*t[0], c->GetFood(), 1);
  // The closed table has the largest order, so a draw that overlooked the closing would show up at
  // once.
  Order(*t[1], c->GetFood(), 4);  // closed
  Order(*t[2], c->GetFood(), 2);
  Order(*t[3], f->GetFood(), 3);
  // The search reads the waiter's current dish, which is set by hand because no station has been
  // chosen through a walk.
  w->currFood = c->GetFood();
  constexpr int kDraws = 3000;
  std::vector<int> picks(t.size(), 0);
  for (int n = 0; n < kDraws; ++n) {
    ITable* m = w->FindMatchingTable();
    for (size_t i = 0; i < t.size(); ++i) picks[i] += m == static_cast<ITable*>(t[i]);
  }
  // The two counts add up to all the draws, so no draw gave null or one of the other tables.
  EXPECT_EQ(picks[0] + picks[2], kDraws);
  // With 3000 draws the share varies by about 0.009 (one standard deviation), so 0.04 leaves more
  // than four of them. Orders of 1 and 2 get the same share: the size of an order carries no
  // weight.
  EXPECT_NEAR(picks[0] / static_cast<double>(kDraws), 0.5, 0.04);
  w->currFood = nullptr;
  // Without a dish there is nothing to match, and the search must return null instead of any open
  // table.
  EXPECT_EQ(w->FindMatchingTable(), nullptr);
}

TEST_F(WaiterTest, OrderTotalsCountEveryStationAndOnlyLinesStillWanted) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  Cooker* f = AddCooker("FriesCooker", {8, 0, -8});
  DrinkMachine* m = AddMachine("CoffeeCupMachine", {-8, 0, -8});
  FakeOrderStation* a = AddTable({0, 0, 8});
  FakeOrderStation* locked = AddTable({4, 0, 8}, false);
  FakeOrderStation* b = AddTable({8, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Food* burger = c->GetFood();
  Food* fries = f->GetFood();
  Food* coffee = m->GetFood();
  Order(*a, burger, 2);
  Order(*a, fries, 0);
  // An inactive table counts in the totals, although the draw for a delivery leaves it out. The
  // fries total of 1 below comes from this line alone.
  Order(*locked, fries, 1);
  Order(*b, coffee, 3);
  Order(*b, burger, 1);
  const OrderMap totals = w->GetFoodOrdersDict();
  // Burgers add up to 2 + 1 = 3 over two tables, fries to 0 + 1 and coffee to 3.
  EXPECT_EQ(totals.size(), 3u);
  EXPECT_EQ(totals.at(Ref<Food>(burger)), 3);
  EXPECT_EQ(totals.at(Ref<Food>(fries)), 1);
  EXPECT_EQ(totals.at(Ref<Food>(coffee)), 3);
  EXPECT_EQ(w->GetFoodOrders(), (std::vector<Food*>{burger, fries, coffee}));

  w->currFood = fries;
  // This table has a fries line with a count of 0, the locked one has 1, and a null table counts
  // as 0.
  EXPECT_EQ(w->GetMatchFoodOrderCount(a), 0);
  EXPECT_EQ(w->GetMatchFoodOrderCount(locked), 1);
  EXPECT_EQ(w->GetMatchFoodOrderCount(nullptr), 0);

  // Only cooked items of the chosen dish count in a pile.
  w->currFood = burger;
  Carry(*w, c->cookedItemPrefab.Get(), 2);
  // A raw burger makes three items in the pile, but the count stays at 2.
  Carry(*w, c->rawItemPrefab.Get(), 1);
  EXPECT_EQ(w->GetStackCurrFoodCount(Carried(*w)), 2);
}

TEST_F(WaiterTest, AWaiterWithNothingToLoadFromStaysPut) {
  ExpectError("but no cooker or drink machine under cookerParents");
  AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  std::vector<std::string> fatal;
  // Collects fatal messages in a list, so the test can go on and look at the waiter after the
  // level has complained.
  Resources::SetFatalHandler([&](const std::string& message) { fatal.push_back(message); });
  Open();
  RunSeconds(1);
  EXPECT_TRUE(w->waiterPickups.empty());
  EXPECT_EQ(w->currCooker.Get(), nullptr);
  // With no station to choose, the target keeps its infinite start value, and the waiter must not
  // be sent towards it.
  EXPECT_TRUE(std::isinf(w->target.x));
  EXPECT_EQ(w->transform().position(), (Vector3{3, 0, 0}));
}

struct LevelCase {
  const char* name;
  bool withWaiter;
  bool withCooker;
  bool withMachine;
  bool refused;
};

class WaiterLevel : public WaiterTest, public ::testing::WithParamInterface<LevelCase> {};

// The level reports the problem when it opens, so a layout mistake shows up as an error and not as
// a waiter that stands idle.
TEST_P(WaiterLevel, AWaiterWithNoStationToLoadFromIsABrokenLevel) {
  ExpectError("but no cooker or drink machine under cookerParents");
  const LevelCase& c = GetParam();
  std::vector<std::string> fatal;
  Resources::SetFatalHandler([&](const std::string& message) { fatal.push_back(message); });
  // The waiter is inactive in these cases, so the level has to look at locked waiters too.
  if (c.withWaiter) AddWaiter({3, 0, 0})->gameObject().SetActive(false);  // locked until hired
  if (c.withCooker) AddCooker("BurgerCooker", {0, 0, -8});
  if (c.withMachine) AddMachine("CoffeeCupMachine", {-8, 0, -8});
  Open();
  if (!c.refused) {
    EXPECT_TRUE(fatal.empty()) << (fatal.empty() ? std::string() : fatal.front());
    return;
  }
  // Exactly one message is expected, and its full text is compared, including the path to the
  // waiter that tells a level author where to look.
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_EQ(fatal[0],
            "Levels/Level1.json: Level1: Level.cookerParents: the level has a waiter (Level1/WaiterPad/Waiter) but no "
            "cooker or drink machine under cookerParents or drinkMachinesParents\n");
}

// One station of either kind is enough. A level without stations is accepted as long as it has no
// waiter.
INSTANTIATE_TEST_SUITE_P(Cases, WaiterLevel,
                         ::testing::Values(LevelCase{"WaiterAlone", true, false, false, true},
                                           LevelCase{"WaiterAndCooker", true, true, false, false},
                                           LevelCase{"WaiterAndDrinkMachine", true, false, true, false},
                                           LevelCase{"NoWaiter", false, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole loop on a baked floor with physics: the waiter walks to the
// cooker, its carrier takes the burgers, it walks to the table and hands them
// over, and goes back for more.
TEST_F(WaiterTest, WalksBurgersFromTheCookerToTheTable) {
  GameObject* floor = world->CreateGameObject("Floor", &root->transform());
  // The box is 1 high and centred at -0.5, so its top lies at height 0, where the stations and the
  // waiter stand.
  floor->transform().SetPosition({0, -0.5f, 0});
  auto* box = floor->AddComponent<BoxCollider>();
  box->size = {30, 1, 30};
  // Marks the floor for the bake below, which gives the waiter a surface to walk on.
  box->navStatic = true;
  Cooker* c = AddCooker("BurgerCooker", {-4, 0, -5});
  FakeOrderStation* t = AddTable({4, 0, 6});
  Waiter* w = AddWaiter({0, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  // Baked once the stations are in place and before food is ready, so the real walk starts with
  // paths available.
  ASSERT_TRUE(world->GetSystem<NavMesh>().Bake(*root, "Level1")) << world->GetSystem<NavMesh>().lastError();
  // The cooker's belt stands still, so no burgers are added and these two are the whole supply.
  Ready(*c, 2);
  Order(*t, c->GetFood(), 2);

  ASSERT_TRUE(RunUntil([&] { return Carried(*w).Count() == 2; }, 20)) << "it loads at the cooker";
  // Taking both burgers empties the cooker, which ends the loading even if the waiter has room
  // left.
  ASSERT_TRUE(RunUntil([&] { return w->targetType == Waiter::TargetType::Table; }, 3)) << "the cooker is empty";
  EXPECT_EQ(w->targetTable.Get(), static_cast<ITable*>(t));
  // Ordered gives 0 both for a line that has counted down and for one that was removed, so either
  // way of closing an order passes.
  ASSERT_TRUE(RunUntil([&] { return Ordered(*t, c->GetFood()) == 0; }, 20)) << "and serves the table";
  // The burgers end up on the table's own pile, which shows that they were moved there and not
  // destroyed.
  EXPECT_EQ(t->GetComponent<Stack>()->Count(), 2);
  ASSERT_TRUE(RunUntil([&] { return w->targetType == Waiter::TargetType::Cooker; }, 3)) << "then goes back";
  EXPECT_EQ(Carried(*w).Count(), 0);
}

}  // namespace
}  // namespace bistro::testing
