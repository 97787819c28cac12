// Who stalls: customers walking on a baked floor (or moved by hand), and
// waiters and unloaders holding a load, all on game time.
#include "game/levels/stall_tracker.h"

#include <gtest/gtest.h>

#include <string>

#include "game/customers/customer_fixture.h"
#include "game/kitchen/unloader.h"
#include "game/levels/loop_check.h"
#include "game/staff/staff_fixture.h"

namespace bistro::testing {
namespace {

// Drives customers and workers through situations that should or should not count as a stall, then
// asks the world's StallTracker who is stalled now and what the longest stall was. Customers are
// judged by whether they get closer to their destination, workers by how long they hold an
// unchanging load while they could be delivering it. Both fixtures fetch the tracker after the
// base set-up, because it belongs to the world built there. The last test follows a worker's stall
// on into the LoopCheck report.
class CustomerStalls : public CustomerFixture {
 protected:
  void SetUp() override {
    CustomerFixture::SetUp();
    tracker = &StallTracker::Of(*world);
  }
  // A customer on the floor sent to the seat at `seat`.
  Customer* SentTo(const Vector3& seat) {
    Customer* c = SpawnCustomer(kSpawn);
    RunFrames(1);
    c->AssignTable(nullptr, seat);
    return c;
  }
  // The most customers stalled at once over `seconds`, looking every frame.
  int MostStalled(float seconds) {
    // Keeps the peak rather than the final count, so a stall that begins and ends inside the
    // period still shows.
    size_t most = 0;
    for (float t = 0; t < seconds; t += kStep) {
      RunFrames(1);
      most = std::max(most, tracker->StalledCustomers().size());
    }
    return static_cast<int>(most);
  }

  StallTracker* tracker = nullptr;
};

TEST_F(CustomerStalls, ACustomerWalkingToItsSeatNeverStalls) {
  BakeFloor();
  Customer* c = SentTo({6, 0, 7});
  EXPECT_EQ(MostStalled(8), 0);
  EXPECT_EQ(c->state, Customer::State::AtTable) << "it got there";
  EXPECT_EQ(tracker->longestCustomerStall().seconds, 0);
}

TEST_F(CustomerStalls, ACustomerStandingShortOfASeatOffTheFloorStallsAfterThreeSeconds) {
  BakeFloor();
  Customer* c = SentTo({15.5f, 0, -6});  // beyond the floor's edge: it can only get near
  RunSeconds(10);
  ASSERT_EQ(c->state, Customer::State::Walking);
  const std::vector<StallTracker::Stall> now = tracker->StalledCustomers();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].who, c->gameObject().Path());
  EXPECT_GT(now[0].seconds, StallTracker::kCustomerStallSeconds);
  // Of the ten seconds run, the walk to the floor's edge must not count. A clock started when the
  // seat was assigned would read about ten and fail here.
  EXPECT_LT(now[0].seconds, 8) << "counted from when it stopped getting closer";
  // Brings the total to 26 seconds, so a stall above 20 must have begun within the first six and
  // gone on unbroken.
  RunSeconds(16);
  EXPECT_GT(tracker->longestCustomerStall().seconds, 20);
  EXPECT_EQ(tracker->longestCustomerStall().who, c->gameObject().Path());
}

TEST_F(CustomerStalls, MovingAboutWithoutGettingCloserIsAStall) {
  BakeFloor();
  Customer* c = SpawnCustomer(kSpawn);
  RunFrames(1);
  // With the agent off, only the test moves the customer. The walking state and destination are
  // then set by hand, in place of a seat assignment.
  c->agent->SetEnabled(false);
  c->state = Customer::State::Walking;
  // The goal lies 10 ahead on z while the customer sways 0.5 on x, so its distance is about 10.01
  // on both sides and never shrinks.
  c->destPos = kSpawn + Vector3{0, 0, 10};
  int stalled = 0;
  for (int frame = 0; frame < 150; ++frame) {
    // Half a metre to and fro across its way, every frame: never still, never closer.
    c->transform().SetPosition(kSpawn + Vector3{frame % 2 ? 0.5f : -0.5f, 0, 0});
    RunFrames(1);
    stalled = static_cast<int>(tracker->StalledCustomers().size());
  }
  EXPECT_EQ(stalled, 1);
}

TEST_F(CustomerStalls, QueueingSittingEatingAndWaitingToGoAreNotWalking) {
  BakeFloor();
  Customer* queued = SpawnCustomer(kSpawn + Vector3{2, 0, 0});
  Customer* seated = SpawnCustomer(kSpawn + Vector3{4, 0, 0});
  Customer* eating = SpawnCustomer(kSpawn + Vector3{6, 0, 0});
  Customer* leaving = SentTo(kSpawn + Vector3{-3, 0, 3});
  RunFrames(1);
  seated->state = Customer::State::AtTable;
  eating->state = Customer::State::Eating;
  eating->eatTimer = 1000;
  ASSERT_TRUE(RunUntil([&] { return leaving->state == Customer::State::AtTable; }, 5));
  leaving->Leave();  // back to where it appeared, gone six seconds later
  // Stops at 5.5 seconds, before the leaving customer is due to disappear at six, so it is still
  // there throughout the watch.
  EXPECT_EQ(MostStalled(5.5f), 0);
  EXPECT_EQ(queued->state, Customer::State::Waiting);
  EXPECT_EQ(tracker->longestCustomerStall().seconds, 0);
}

class WorkerStalls : public StaffFixture {
 protected:
  void SetUp() override {
    StaffFixture::SetUp();
    tracker = &StallTracker::Of(*world);
  }
  StallTracker* tracker = nullptr;
};

TEST_F(WorkerStalls, AWaiterParkedWithItsLoadWhileNobodyOrdersWaits) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Begin();
  Arrive(*w);
  Carry(*w, c->cookedItemPrefab.Get(), 2);
  // Longer than the twenty-second limit, so an empty list comes from the waiter having no table to
  // serve and not from too short a run.
  RunSeconds(25);
  ASSERT_TRUE(w->waitingForTable);
  EXPECT_TRUE(tracker->StalledWorkers().empty());
  EXPECT_EQ(tracker->longestWorkerStall().seconds, 0);
}

TEST_F(WorkerStalls, AWaiterThatNeverGetsToTheTableWithItsLoadStallsAfterTwentySeconds) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  Open();
  Begin();
  Arrive(*w);
  Carry(*w, c->cookedItemPrefab.Get(), 2);
  Order(*t, c->GetFood(), 2);  // there is no floor to walk on: it stands
  // The two runs straddle the limit: 15 seconds is still under twenty, and 25 in total is past it.
  RunSeconds(15);
  ASSERT_FALSE(w->waitingForTable);
  EXPECT_TRUE(tracker->StalledWorkers().empty()) << "not yet";
  RunSeconds(10);
  const std::vector<StallTracker::Stall> now = tracker->StalledWorkers();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].who, w->gameObject().Path());
  EXPECT_GT(tracker->longestWorkerStall().seconds, StallTracker::kWorkerStallSeconds);
}

TEST_F(WorkerStalls, AnUnloaderStandingWithAnUnchangingLoadStallsOneWhoseLoadChangesDoesNot) {
  // Outside the level, which would ask for the trucks they fetch from.
  GameObject* staff = world->CreateGameObject("Staff");
  // Builds an unloader whose carrier and pile sit on the same object, with four items already
  // loaded, and returns the pile so the test can change it.
  auto unloader = [&](const std::string& name) {
    GameObject* g = world->CreateGameObject(name, &staff->transform());
    g->AddComponent<NavMeshAgent>();
    auto* carrier = g->AddComponent<Player>();
    carrier->stack = g->AddComponent<Stack>();
    g->AddComponent<Unloader>();
    for (int i = 0; i < 4; ++i) carrier->stack->AddItem(world->CreateGameObject("Raw")->AddComponent<StackItem>());
    return carrier->stack.Get();
  };
  Stack* idle = unloader("IdleUnloader");
  Stack* busy = unloader("BusyUnloader");
  Open();
  // Three rounds make 24 seconds. The idle load stays the same throughout, while the busy one
  // changes every eight seconds. The busy pile goes from four items to one, so it still holds a
  // load at the end and is not passed over for being empty.
  for (int i = 0; i < 3; ++i) {
    RunSeconds(8);
    world->Destroy(&busy->RemoveTopItem()->gameObject());  // handed one over
  }
  const std::vector<StallTracker::Stall> now = tracker->StalledWorkers();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].who, idle->gameObject().Path());
}

TEST_F(WorkerStalls, AnUnloaderWithNowhereToPutItsLoadWaitsUntilThereIsRoom) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  ASSERT_NE(c, nullptr);
  GameObject* g = world->CreateGameObject("Unloader");
  g->AddComponent<NavMeshAgent>();
  auto* carrier = g->AddComponent<Player>();
  carrier->stack = g->AddComponent<Stack>();
  auto* u = g->AddComponent<Unloader>();
  Open();
  // Runs before the target is overwritten below, so that the unloader's own first choice does not
  // replace it.
  RunSeconds(0.3f);  // its first walk is chosen
  u->Setup();
  u->targetType = Unloader::TargetType::Cooker;  // standing at the cooker, as if it had walked there
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(carrier->stack->AddItem(Spawn(c->rawItemPrefab.Get())));
  while (!c->rawStack->IsFull()) ASSERT_TRUE(c->rawStack->AddItem(Spawn(c->rawItemPrefab.Get())));
  // Past the limit with a full input pile, so the time spent waiting for room must not count.
  RunSeconds(25);
  EXPECT_TRUE(tracker->StalledWorkers().empty()) << "the cooker's input pile is full";
  world->Destroy(&c->rawStack->RemoveTopItem()->gameObject());
  // Only just over twenty seconds, which is enough when the count starts once the pile has room.
  RunSeconds(21);
  EXPECT_EQ(tracker->StalledWorkers().size(), 1u) << "room for its load, and it never drops it";
}

TEST_F(WorkerStalls, AStallPastTwentySecondsIsOneLoopCheckBreach) {
  Cooker* c = AddCooker("BurgerCooker", {0, 0, -8});
  FakeOrderStation* t = AddTable({0, 0, 8});
  Waiter* w = AddWaiter({3, 0, 0});
  ASSERT_NE(w, nullptr);
  LoopCheck& check = LoopCheck::Of(*world);
  Open();
  Begin();
  Arrive(*w);
  Carry(*w, c->cookedItemPrefab.Get(), 2);
  Order(*t, c->GetFood(), 2);
  RunSeconds(25);
  std::vector<LoopBreach> breaches = check.Check();
  // Check may report breaches of other kinds, and only those about workers matter here.
  std::erase_if(breaches, [](const LoopBreach& b) { return b.kind != "workers"; });
  ASSERT_EQ(breaches.size(), 1u);
  // Matches just the leading digit: after 25 seconds the stall is in the twenties, and its exact
  // length depends on when the count began.
  EXPECT_NE(breaches[0].text.find(w->gameObject().Path() + " stood with a load for 2"), std::string::npos)
      << breaches[0].text;
}

}  // namespace
}  // namespace bistro::testing
