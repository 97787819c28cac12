// The drink machine's fill cycle and its saved pile, on the shipped slushie
// machine template.
#include "game/kitchen/drink_machine.h"

#include <gtest/gtest.h>

#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Checks when a slushie machine adds cups to filledStack and how the count under this key follows
// the pile. A timer adds one cup per interval until the level's capacity is reached, and taking a
// cup from the full pile starts a fresh interval. Capacity, interval and cup template are set
// between spawning and the first frame, in which the machine starts and restores its saved cups.
// Cups are taken through the pile's ItemPool, as a carrier would take them.
constexpr const char* kKey = "LVL3SlushieMachinefilled";

class DrinkMachineTest : public KitchenFixture {
 protected:
  // Gives the machine a capacity for level 0 alone and an interval of 4 s, so the tests do not
  // depend on the template's own values.
  DrinkMachine* NewMachine(int capacity = 3) {
    auto* m = Spawn<DrinkMachine>("Stations/SlushieMachine");
    EXPECT_NE(m, nullptr);
    if (m) {
      m->filledStackLevelMax = {capacity};
      m->timeBetweenItems = 4;
    }
    return m;
  }
  // The pool hands the cup over but leaves it in the world, so it is destroyed here to keep it out
  // of later item counts.
  void TakeCup(DrinkMachine& m) {
    StackItem* cup = m.filledStack->GetComponent<ItemPool>()->TakeItem();
    ASSERT_NE(cup, nullptr);
    world->Destroy(&cup->gameObject());
  }
};

TEST_F(DrinkMachineTest, FillsOneCupPerIntervalUntilFullThenRefillsOneIntervalAfterATake) {
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  // Times are measured from the start of the test, so a delay that built up from cup to cup would
  // show at 8 s or 12 s.
  for (float expected : {4.0f, 8.0f, 12.0f}) {
    const int before = m->GetReadyItemsCount();
    ASSERT_TRUE(RunUntil([&] { return m->GetReadyItemsCount() == before + 1; }, 6));
    EXPECT_NEAR(Time::time, expected, 5 * kStep);
  }
  // Runs up to 20 s on the clock, two whole intervals after the third cup.
  RunSeconds(20 - Time::time);
  EXPECT_EQ(m->GetReadyItemsCount(), 3) << "a full pile gets no more cups";
  EXPECT_EQ(m->GetTotalItemsCount(), 3);

  TakeCup(*m);
  // 3.8 s is just short of the 4 s interval and the 0.4 s below goes just past it. A timer that
  // had kept running while the pile was full would have added the cup at once.
  RunSeconds(3.8f);
  EXPECT_EQ(m->GetReadyItemsCount(), 2) << "the interval restarts when the pile stops being full";
  RunSeconds(0.4f);
  EXPECT_EQ(m->GetReadyItemsCount(), 3);
}

// Frames from the machine's first frame, or from the frame a cup is taken off
// its full pile, to the next cup.
struct CupCase {
  float interval;
  float step;
  int frames;  // interval / step
};

class CupRhythm : public DrinkMachineTest, public ::testing::WithParamInterface<CupCase> {
 protected:
  // Frames stepped until the pile grows; -1 if it does not within twice the interval.
  int FramesToNextCup(DrinkMachine& m) {
    const int before = m.GetReadyItemsCount();
    // Gives up after twice the expected wait and two spare frames, 242 frames for an interval of
    // 120, so a stalled machine fails the test instead of hanging it.
    for (int n = 1; n <= 2 * GetParam().frames + 2; ++n) {
      RunFrames(1, GetParam().step);
      if (m.GetReadyItemsCount() > before) return n;
    }
    return -1;
  }
};

TEST_P(CupRhythm, ACupComesOnTheFrameItsIntervalEnds) {
  const CupCase& c = GetParam();
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  m->timeBetweenItems = c.interval;
  RunFrames(1, c.step);  // the machine starts: its first interval begins in this frame
  EXPECT_EQ(FramesToNextCup(*m), c.frames);
  // Counting starts on the frame of the previous cup, so equal results show that no frame is lost
  // or gained from one interval to the next.
  EXPECT_EQ(FramesToNextCup(*m), c.frames);
  EXPECT_EQ(FramesToNextCup(*m), c.frames);
  RunFrames(5, c.step);
  ASSERT_EQ(m->GetReadyItemsCount(), 3);
  // A cup taken between frames is taken in the next frame, as a carrier takes
  // it in that frame's physics step: the interval counts from there.
  TakeCup(*m);
  // The next frame is the one that finds the pile no longer full, and the interval follows it: 1 +
  // 120 = 121 frames at 1/30 s.
  EXPECT_EQ(FramesToNextCup(*m), c.frames + 1) << "a full interval after the take";
}

INSTANTIATE_TEST_SUITE_P(Steps, CupRhythm,
                         ::testing::Values(CupCase{4, 1.0f / 30, 120}, CupCase{4, 1.0f / 60, 240},
                                           CupCase{1, 1.0f / 30, 30}, CupCase{2.5f, 0.02f, 125}));

TEST_F(DrinkMachineTest, CupsOnThePileSurviveARestart) {
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunUntil([&] { return m->GetReadyItemsCount() == 2; }, 10));
  EXPECT_EQ(Prefs::GetInt(kKey), 2);

  Restart();
  // The second machine reads the stored 2 in its first frame, long before its timer could have
  // filled a cup.
  m = NewMachine(3);
  RunFrames(1);
  EXPECT_EQ(m->GetReadyItemsCount(), 2);
}

TEST_F(DrinkMachineTest, ACupTakenJustBeforeQuittingStaysTaken) {
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunUntil([&] { return m->GetReadyItemsCount() == 2; }, 10));
  TakeCup(*m);
  // The frame lets the machine store the lower count before the restart, which would otherwise
  // bring the taken cup back.
  RunFrames(1);
  EXPECT_EQ(Prefs::GetInt(kKey), 1);

  Restart();
  m = NewMachine(3);
  RunFrames(1);
  EXPECT_EQ(m->GetReadyItemsCount(), 1);
}

struct FillRestoreCase {
  int saved;
  int capacity;
  int restored;
};

class DrinkMachineRestore : public DrinkMachineTest, public ::testing::WithParamInterface<FillRestoreCase> {};

// A saved 50 is cut to the level's 4, a saved 10 fits a level capacity of 12 although the grid
// holds 8, and -3 counts as an empty pile. The corrected number is then stored.
TEST_P(DrinkMachineRestore, RestoresIntoTheLevelsCapacity) {
  const FillRestoreCase& r = GetParam();
  Prefs::SetInt(kKey, r.saved);
  DrinkMachine* m = NewMachine(r.capacity);
  ASSERT_NE(m, nullptr);
  RunFrames(1);
  EXPECT_EQ(m->GetReadyItemsCount(), r.restored);
  EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<StackItem>().size()), r.restored);
  EXPECT_EQ(Prefs::GetInt(kKey), r.restored);
}

// The template's grid holds 8.
INSTANTIATE_TEST_SUITE_P(Cases, DrinkMachineRestore,
                         ::testing::Values(FillRestoreCase{2, 4, 2}, FillRestoreCase{50, 4, 4},
                                           FillRestoreCase{10, 12, 10}, FillRestoreCase{-3, 4, 0}));

TEST_F(DrinkMachineTest, ALevelBeyondTheCapacityListKeepsThePilesCapacity) {
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  // The list from NewMachine has an entry for level 0 only, so level 1 finds none and the pile
  // keeps the 8 of its grid.
  m->level = 1;
  RunFrames(1);
  EXPECT_EQ(m->filledStack->maxNumItems, 8);
  m->Upgrade();
  EXPECT_EQ(m->level, 2);
}

TEST_F(DrinkMachineTest, WhatAWaiterReads) {
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  RunFrames(1);
  ASSERT_NE(m->GetFood(), nullptr);
  EXPECT_EQ(m->GetFood()->foodType, FoodType::Slushie);
  EXPECT_TRUE(m->IsActive());
  EXPECT_EQ(m->GetWaiterTarget(), m->transform().Find("WaiterTarget")->position());
}

TEST_F(DrinkMachineTest, AMachineWithoutACupTemplateMakesNothing) {
  ExpectError("field filledItemPrefab is not set");
  DrinkMachine* m = NewMachine(3);
  ASSERT_NE(m, nullptr);
  // Cleared before the first frame, so the machine starts without it. The 10 s that follow cover
  // two intervals in which cups would otherwise appear.
  m->filledItemPrefab = nullptr;
  RunSeconds(10);
  EXPECT_EQ(m->GetReadyItemsCount(), 0);
  EXPECT_FALSE(Prefs::HasKey(kKey));
}

}  // namespace
}  // namespace bistro::testing
