// The customer manager: the starting queue, group sizes, the first-table rule,
// dispatching to free tables, refilling within the day's budget, and the VIP.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "engine/core/time.h"
#include "game/levels/service_stats.h"

namespace bistro::testing {
namespace {

// Drives CustomerManager in two ways: by running frames, so that it spawns its first three
// customers and seats them, or by filling the queue by hand and asking GetNumCustomers for group
// sizes without a frame. Customers move from the manager's queue into a table's own list, while
// numCustomersSpawned is what the day's budget is held against. Level settings and templates must
// be in place before the frame or call that uses them. The VIP runs on a clock and a table of its
// own, outside both the queue and the count.
class CustomerManagerTest : public CustomerFixture {
 protected:
  // Customers straight into the queue, as SpawnNew leaves them.
  void Queue(CustomerManager* m, int n) {
    for (int i = 0; i < n; ++i) m->customers.emplace_back(SpawnCustomer(kSpawn));
  }
};

TEST_F(CustomerManagerTest, ThreeCustomersQueueAtStartEvenWithADayBudgetOfZero) {
  CustomerManager* m = AddManager();
  // Set before the first frame, so the budget of zero is already in force when the three starting
  // customers spawn; they do not depend on it.
  m->SetupForDay(0);
  RunFrames(1);
  ASSERT_EQ(m->customers.size(), 3u);
  EXPECT_EQ(m->numCustomersSpawned, 3);
  EXPECT_EQ(ServiceStats::Of(*world).customersSpawned, 3);
  EXPECT_EQ(CustomerManager::Instance.Get(), m);
  for (const Ref<Customer>& c : m->customers) {
    ASSERT_TRUE(c);
    EXPECT_EQ(c->state, Customer::State::Waiting);
    EXPECT_EQ(c->lookAt.Get(), m->mainPlayer.Get());
    const Vector3 p = c->transform().position();
    // The spread is tested on x and z separately, so customers may appear anywhere in a square
    // round the spawn point, not just in a circle. Height is not spread at all.
    EXPECT_LE(std::abs(p.x - kSpawn.x), CustomerManager::kSpawnSpread);
    EXPECT_LE(std::abs(p.z - kSpawn.z), CustomerManager::kSpawnSpread);
    EXPECT_FLOAT_EQ(p.y, kSpawn.y);
    EXPECT_TRUE(math::ApproxEqual(c->startPos, p)) << "startPos is where it appeared";
  }

  // A table opens: the budget of zero keeps the queue from refilling.
  Table* table = AddTable("Table1", {4, 0, 4});
  // This table was added after the manager had started, so it is put into the manager's list by
  // hand.
  m->tables = {table};
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 3;
  RunFrames(1);
  EXPECT_EQ(table->customers.size(), 3u);
  EXPECT_TRUE(m->customers.empty());
  // Seating all three empties the queue, which would normally bring new customers. With 3 spawned
  // against a budget of 0, the count has to stay at 3.
  EXPECT_EQ(m->numCustomersSpawned, 3);
}

TEST_F(CustomerManagerTest, ALevelWithoutASpawnPointSpawnsRoundTheOrigin) {
  level->customerSpawnPos = nullptr;
  CustomerManager* m = AddManager();
  RunFrames(1);
  ASSERT_EQ(m->customers.size(), 3u);
  for (const Ref<Customer>& c : m->customers) {
    const Vector3 p = c->transform().position();
    EXPECT_LE(std::abs(p.x), CustomerManager::kSpawnSpread);
    EXPECT_LE(std::abs(p.z), CustomerManager::kSpawnSpread);
  }
}

TEST_F(CustomerManagerTest, WithoutTemplatesNobodySpawnsAndNothingBreaks) {
  ExpectError("customerPrefabs is empty; nobody spawns");
  CustomerManager* m = AddManager();
  // The templates go before the first frame, because that is when the starting queue would be
  // spawned from them.
  m->customerPrefabs.clear();
  Table* table = AddTable("Table1", {4, 0, 4});
  RunFrames(3);
  EXPECT_TRUE(m->customers.empty());
  EXPECT_EQ(m->numCustomersSpawned, 0);
  // The table staying open shows that an empty queue does not send it a group of zero and close
  // it.
  EXPECT_TRUE(table->IsOpen());
}

// The upper bound comes from the list entry for the number of active tables, then is cut to the
// queue length and raised to at least 1. With {1, 2, 4}, two tables and eight queued, the second
// entry applies and groups are 1 or 2; six tables fall back to the last entry, 4.
struct GroupCase {
  std::vector<int> maxCustomerPerTableList;
  int activeTables;
  int queued;
  int smallest, largest;  // the group sizes that must all come out
};

class GroupSizes : public CustomerManagerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupSizes, StayWithinTheLevelsBoundAndTheQueue) {
  const GroupCase& c = GetParam();
  level->maxCustomerPerTableList = c.maxCustomerPerTableList;
  for (int i = 0; i < c.activeTables; ++i) AddTable("Table" + std::to_string(i), {4.0f * i, 0, 4});
  // A table that is switched off must not count. If it did, {1, 2, 4} with one active table would
  // use the second entry and produce groups of 2.
  AddTable("Locked", {-4, 0, 4})->gameObject().SetActive(false);
  CustomerManager* m = AddManager();
  Queue(m, c.queued);
  std::set<int> seen;
  // Asking for a size takes nobody out of the queue, so the same question can be repeated. With at
  // most four possible sizes, 300 draws leave practically no chance of missing one.
  for (int i = 0; i < 300; ++i) seen.insert(m->GetNumCustomers());
  EXPECT_EQ(*seen.begin(), c.smallest);
  EXPECT_EQ(*seen.rbegin(), c.largest);
  // Smallest, largest and the number of distinct values together prove the range has no gap: for 1
  // to 4 the set must hold 4 - 1 + 1 = 4 sizes.
  EXPECT_EQ(static_cast<int>(seen.size()), c.largest - c.smallest + 1) << "every size in between comes out";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GroupSizes,
    ::testing::Values(GroupCase{{}, 1, 8, 1, 3},               // no list: 1 to 3
                      GroupCase{{}, 2, 2, 1, 2},               // never more than the queue
                      GroupCase{{}, 1, 1, 1, 1},
                      GroupCase{{1, 2, 4}, 1, 8, 1, 1},        // by the number of active tables
                      GroupCase{{1, 2, 4}, 2, 8, 1, 2},
                      GroupCase{{1, 2, 4}, 3, 8, 1, 4},
                      GroupCase{{1, 2, 4}, 6, 8, 1, 4},        // past the end: the last entry
                      GroupCase{{0}, 1, 8, 1, 1},              // a bound below 1 still sends one
                      GroupCase{{-5}, 2, 8, 1, 1}));

TEST_F(CustomerManagerTest, AnEmptyQueueMakesNoGroup) {
  AddTable("Table1", {4, 0, 4});
  CustomerManager* m = AddManager();
  // An empty queue wins over the rule that a group has at least one customer. The open table is
  // there so that the 0 can come from the queue alone.
  EXPECT_EQ(m->GetNumCustomers(), 0);
}

// The first group is firstTableNumCustomer held between 1 and the queue length: 5 with three
// queued gives 3, 2 with one queued gives 1, and -2 gives 1.
struct FirstTableCase {
  int firstTableNumCustomer;
  int queued;
  int firstGroup;
};

class FirstTable : public CustomerManagerTest, public ::testing::WithParamInterface<FirstTableCase> {};

TEST_P(FirstTable, TheFirstGroupOfASingleTableFollowsTheLevelOnce) {
  const FirstTableCase& c = GetParam();
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = c.firstTableNumCustomer;
  level->maxCustomerPerTableList = {2};  // the normal rule: 1 or 2
  AddTable("Table1", {4, 0, 4});
  CustomerManager* m = AddManager();
  Queue(m, c.queued);
  EXPECT_EQ(m->GetNumCustomers(), c.firstGroup);
  // Asking for the size is enough to spend the rule; nobody has been seated here.
  EXPECT_FALSE(m->isFirstCustomer);
  // Still one table, but the rule is spent.
  Queue(m, 6);
  // The six added customers keep the queue above two, so even the case that began with one queued
  // can draw a 2. A rule still in force would return one fixed size instead of both.
  std::set<int> later;
  for (int i = 0; i < 100; ++i) later.insert(m->GetNumCustomers());
  EXPECT_EQ(later, (std::set<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstTable,
                         ::testing::Values(FirstTableCase{2, 3, 2}, FirstTableCase{2, 1, 1},
                                           FirstTableCase{5, 3, 3},
                                           FirstTableCase{0, 3, 1},     // never a group of 0
                                           FirstTableCase{-2, 3, 1}));

TEST_F(CustomerManagerTest, TheFirstTableRuleIsSpentByAnyFirstGroup) {
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 3;
  // A bound of 1 makes the normal rule give exactly 1, which cannot be confused with the 3 of the
  // first-table rule.
  level->maxCustomerPerTableList = {1};
  Table* first = AddTable("Table1", {4, 0, 4});
  Table* second = AddTable("Table2", {8, 0, 4});
  CustomerManager* m = AddManager();
  Queue(m, 6);
  EXPECT_EQ(m->GetNumCustomers(), 1) << "two tables: the normal rule";
  EXPECT_FALSE(m->isFirstCustomer);
  // Now a single table is active and enough customers are queued for a group of 3, so only the
  // spent flag can keep the answer at 1.
  second->gameObject().SetActive(false);
  (void)first;
  EXPECT_EQ(m->GetNumCustomers(), 1) << "down to one table later: the rule does not come back";
}

TEST_F(CustomerManagerTest, AFirstTableCountOfZeroStillSeatsSomeoneAndTheTableIsServed) {
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 0;
  Table* table = AddTable("Table1", {4, 0, 4});
  CustomerManager* m = AddManager();
  RunFrames(2);  // start, then dispatch
  ASSERT_EQ(table->customers.size(), 1u);
  EXPECT_FALSE(table->IsOpen());
  EXPECT_EQ(table->customers[0]->state, Customer::State::Walking);
  EXPECT_EQ(table->customers[0]->table.Get(), table);
  EXPECT_EQ(m->customers.size(), 2u) << "two left in the queue: no refill";
}

TEST_F(CustomerManagerTest, QueuedCustomersDestroyedFromOutsideAreNotSeated) {
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 3;
  Table* table = AddTable("Table1", {4, 0, 4});
  // With the table off, nobody is dispatched in the first frame and the three customers are still
  // queued when two of them are destroyed.
  table->gameObject().SetActive(false);
  CustomerManager* m = AddManager();
  RunFrames(1);
  ASSERT_EQ(m->customers.size(), 3u);
  Customer* survivor = m->customers[2].Get();
  // Destroying the objects does not shrink the queue: index 1 still names the second customer on
  // the next line. The manager is left with two dead references in front of the survivor and must
  // skip them.
  world->DestroyImmediate(&m->customers[0]->gameObject());
  world->DestroyImmediate(&m->customers[1]->gameObject());
  table->gameObject().SetActive(true);
  RunFrames(1);
  ASSERT_EQ(table->customers.size(), 1u) << "the first group is min(3, the one left)";
  EXPECT_EQ(table->customers[0].Get(), survivor);
}

// The level's first-table count is set to groupSize, so the dispatch takes exactly that many of
// the three. One taken leaves two and no refill; two or three taken leave one or none, and new
// customers spawn.
struct RefillCase {
  int groupSize;       // via maxCustomerPerTableList {groupSize}, queue of 3
  bool expectSpawn;
};

class Refill : public CustomerManagerTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(Refill, FollowsWhatTheDispatchLeftInTheQueue) {
  const RefillCase& c = GetParam();
  std::set<int> spawnedCounts;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // The test framework sets up once per test, so each seed rebuilds the world by hand. Tearing
    // down first removes the world already there, and the last one is left for the framework's own
    // TearDown.
    TearDown();
    SetUp();
    // Seeded after SetUp and before the manager exists, so each round's spawning and refill start
    // from a known random state.
    Random::InitState(seed);
    // Groups are drawn from 1 to the bound: pin the size with a one-value range.
    level->overrideFirstTable = true;
    level->firstTableNumCustomer = c.groupSize;
    Table* table = AddTable("Table1", {4, 0, 4});
    CustomerManager* m = AddManager();
    RunFrames(1);  // start: the three, then the first dispatch
    ASSERT_EQ(static_cast<int>(table->customers.size()), c.groupSize);
    const int left = 3 - c.groupSize;
    // Subtracting the starting three leaves just the customers added by the refill.
    const int spawned = m->numCustomersSpawned - 3;
    EXPECT_EQ(static_cast<int>(m->customers.size()), left + spawned);
    if (c.expectSpawn) {
      EXPECT_TRUE(spawned == 2 || spawned == 3) << spawned;
    } else {
      EXPECT_EQ(spawned, 0);
    }
    spawnedCounts.insert(spawned);
  }
  if (c.expectSpawn) {
    // A single seed shows just one refill size, so the sizes are collected over all twelve seeds
    // and both must turn up.
    EXPECT_EQ(spawnedCounts, (std::set<int>{2, 3})) << "two or three, both come up";
  }
}

INSTANTIATE_TEST_SUITE_P(Queue, Refill,
                         ::testing::Values(RefillCase{1, false}, RefillCase{2, true}, RefillCase{3, true}));

TEST_F(CustomerManagerTest, TheBudgetIsTestedBeforeEachSpawn) {
  level->overrideFirstTable = true;
  level->firstTableNumCustomer = 3;
  Table* table = AddTable("Table1", {4, 0, 4});
  CustomerManager* m = AddManager();
  m->SetupForDay(4);
  RunFrames(1);
  ASSERT_EQ(table->customers.size(), 3u);
  // The count goes 3 at the start, then 3 < 4 lets one spawn, and at 4 the next test fails.
  // Testing the budget once per refill would end at 5 or 6.
  EXPECT_EQ(m->numCustomersSpawned, 4) << "one more fits the budget of four, the second round spawns nothing";
  EXPECT_EQ(m->customers.size(), 1u);
  EXPECT_EQ(ServiceStats::Of(*world).customersSpawned, 4);
}

TEST_F(CustomerManagerTest, OnlyFreeTablesWhoseObjectIsOnGetAGroupInListOrder) {
  // Groups of exactly one make it predictable which customer goes to which table.
  level->maxCustomerPerTableList = {1};
  Table* off = AddTable("Off", {0, 0, 4});
  Table* closed = AddTable("Closed", {4, 0, 4});
  Table* first = AddTable("First", {8, 0, 4});
  Table* second = AddTable("Second", {12, 0, 4});
  off->gameObject().SetActive(false);
  CustomerManager* m = AddManager();
  RunFrames(1);  // tables start open; the manager starts and takes the list
  // The manager's list includes the table that is switched off, so being active has to be checked
  // at each dispatch, not when the list is taken.
  ASSERT_EQ(m->tables.size(), 4u);
  EXPECT_EQ(m->tables[1].Get(), closed);
  // Serve again from a fresh queue with one table closed.
  for (Table* t : {first, second}) {
    t->customers.clear();
    t->SetIsOpen(true);
  }
  closed->SetIsOpen(false);
  // Its customers are cleared as well, so the closed flag alone keeps this table from being
  // served.
  closed->customers.clear();
  // Copied before the frame, because dispatching removes customers from the front of the manager's
  // queue.
  const std::vector<Ref<Customer>> queue = m->customers;
  ASSERT_GE(queue.size(), 2u);
  RunFrames(1);
  EXPECT_TRUE(off->customers.empty());
  EXPECT_TRUE(closed->customers.empty());
  ASSERT_EQ(first->customers.size(), 1u);
  ASSERT_EQ(second->customers.size(), 1u);
  EXPECT_EQ(first->customers[0].Get(), queue[0].Get()) << "the front of the queue goes first";
  EXPECT_EQ(second->customers[0].Get(), queue[1].Get());
}

// The VIP table, as the manager sees it: an ordinary table object.
class VIPTest : public CustomerManagerTest {
 protected:
  void SetUp() override {
    CustomerManagerTest::SetUp();
    vipGuest = MakeCustomerTemplate("VIPGuest");
    vipTable = AddTable("VIPTable", {-8, 0, 4}, false);
    level->vipTable = static_cast<ITable*>(vipTable);
    manager = AddManager();
    manager->vipCustomerPrefabs = {vipGuest};
  }
  Customer* vipGuest = nullptr;
  Table* vipTable = nullptr;
  CustomerManager* manager = nullptr;
};

TEST_F(VIPTest, TheFirstVIPComesFifteenToSixteenSecondsInOutsideTheQueue) {
  RunFrames(1);
  EXPECT_GE(manager->nextVIPTime, 15.0f);
  EXPECT_LE(manager->nextVIPTime, 16.0f + kStep);
  // Stops within one step of the due time, so the next check shows that the VIP is not early and
  // the two steps after it that it is not late.
  RunUntil([&] { return Time::time > manager->nextVIPTime - kStep; }, 20);
  EXPECT_FALSE(manager->vipCustomer);
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(manager->vipCustomer); }, 2 * kStep));
  Customer* vip = manager->vipCustomer.Get();
  EXPECT_EQ(vip->state, Customer::State::Walking);
  ASSERT_EQ(vipTable->customers.size(), 1u);
  EXPECT_EQ(vipTable->customers[0].Get(), vip);
  EXPECT_FALSE(vipTable->IsOpen());
  EXPECT_EQ(manager->numCustomersSpawned, 3) << "VIPs are not counted";
  for (const Ref<Customer>& c : manager->customers) EXPECT_NE(c.Get(), vip);
}

TEST_F(VIPTest, AVIPStillEatingHoldsTheNextUntilFifteenSecondsAfterItLeaves) {
  RunFrames(1);
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(manager->vipCustomer); }, 17));
  Customer* vip = manager->vipCustomer.Get();
  vip->state = Customer::State::Eating;  // seated and eating past the next VIP time
  // A huge timer keeps the customer's own update from finishing the meal during the test.
  vip->eatTimer = 1e6f;
  const float due = manager->nextVIPTime;
  // Twenty seconds is longer than the 15 to 16 second gap, so a manager that went by the clock
  // alone would send another VIP here.
  RunSeconds(20);
  EXPECT_EQ(manager->vipCustomer.Get(), vip);
  EXPECT_EQ(manager->nextVIPTime, due) << "nothing happens while it stays";
  // Clearing the table first means that a busy table cannot be what holds back the next VIP.
  vipTable->ClearTable();  // the table is free again (its payment is its own business)

  vip->Leave();
  const float left = Time::time;
  RunFrames(1);
  EXPECT_GE(manager->nextVIPTime, left + 15.0f);
  EXPECT_LE(manager->nextVIPTime, left + 16.0f + kStep);
  RunSeconds(Customer::kDestroyAfterLeave + 0.2f);
  EXPECT_FALSE(manager->vipCustomer) << "destroyed six seconds after it started leaving";
  // About 6.2 of at most 16 seconds have passed since the VIP left, so the next one is due within
  // roughly 10; 12 leaves a margin.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(manager->vipCustomer); }, 12));
  EXPECT_GE(Time::time, left + 15.0f);
}

TEST_F(VIPTest, NoVIPWhileTheVIPTableIsBusyOrSwitchedOff) {
  RunFrames(1);
  vipTable->SetIsOpen(false);
  // After 17 seconds the first VIP is overdue, so the closed table is what keeps it away.
  RunSeconds(17);
  EXPECT_FALSE(manager->vipCustomer);
  vipTable->gameObject().SetActive(false);
  // Open again but switched off: this separates the second condition from the first.
  vipTable->SetIsOpen(true);
  RunSeconds(1);
  EXPECT_FALSE(manager->vipCustomer);
  vipTable->gameObject().SetActive(true);
  // One frame is enough, which shows that the overdue visit stayed due while the table was
  // unavailable and was not put off by another 15 seconds.
  RunFrames(1);
  EXPECT_TRUE(manager->vipCustomer);
}

}  // namespace
}  // namespace bistro::testing
