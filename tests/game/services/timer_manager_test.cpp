/*
 * Checks TimerManager's delayed and repeating actions and its control of the time scale, by
 * counting runs over frames of exactly 0.25 s. FramesOfRuns turns a counter that an action
 * increments into the list of frames on which it ran. The manager is made by the first call to
 * Instance and keeps its entries from frame to frame, so tests that loop over cases have to leave
 * no entry behind that refers to a finished case's counter.
 */
#include "game/services/timer_manager.h"

#include <memory>
#include <vector>

#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class TimerManagerTest : public WorldFixture {
 protected:
  static constexpr float kStep = 0.25f;  // adds up exactly

  // Runs frames until `frames` have passed; returns the frames (1-based) at which `count` grew.
  std::vector<int> FramesOfRuns(const int& count, int frames) {
    // The counter comes in by reference because the actions change it while frames run. Two runs
    // within one frame would be listed once.
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      const int before = count;
      RunFrames(1, kStep);
      if (count != before) at.push_back(f);
    }
    return at;
  }
  TimerManager& Timer() { return *TimerManager::Instance(); }
};

TEST_F(TimerManagerTest, IsMadeOnFirstUseAndKeptAcrossSceneLoads) {
  TimerManager* timer = TimerManager::Instance();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gameObject().name, "(Singleton)UITimerManager");
  EXPECT_EQ(TimerManager::Instance(), timer);
  const int first = world->activeScene();
  world->CreateScene("Other");
  // Unloads the scene that was active when the manager was made, which would destroy the manager
  // if it lived there.
  world->UnloadScene(first);
  RunFrames(1);
  EXPECT_EQ(TimerManager::Instance(), timer);
  EXPECT_EQ(world->FindObjectsOfType<TimerManager>(true).size(), 1u);
}

TEST_F(TimerManagerTest, ADelayedActionRunsOnceOnTheFirstFrameItsTimeHasPassed) {
  // With 0.25 s frames a wait of 0.6 s is still unmet at frame 2 (0.5 s) and over at frame 3 (0.75
  // s). A wait of 0 does not run inside the call but on the next frame.
  struct Case {
    float wait;
    std::vector<int> frames;
  } cases[] = {{0, {1}}, {0.25f, {1}}, {0.5f, {2}}, {0.6f, {3}}, {2, {8}}};
  for (const Case& c : cases) {
    int runs = 0;
    Timer().AddDelayInvoke(c.wait, [&runs] { ++runs; });
    EXPECT_EQ(FramesOfRuns(runs, 12), c.frames) << c.wait;
    EXPECT_EQ(Timer().DelayCount(), 0);
  }
}

TEST_F(TimerManagerTest, AnActionAddedByAnActionWaitsForTheNextFrame) {
  int inner = 0;
  // Both waits are 0, so the inner action would run in the same frame if the walk took in entries
  // added during it.
  Timer().AddDelayInvoke(0, [this, &inner] { Timer().AddDelayInvoke(0, [&inner] { ++inner; }); });
  RunFrames(1, kStep);
  EXPECT_EQ(inner, 0);
  RunFrames(1, kStep);
  EXPECT_EQ(inner, 1);
}

TEST_F(TimerManagerTest, AHandleStaysSafeAfterItsEntryRan) {
  int runs = 0;
  // The shared pointer keeps the entry alive for the caller after the manager has dropped it.
  std::shared_ptr<DelayHandleInstance> handle = Timer().AddDelayInvoke(0.25f, [&runs] { ++runs; });
  RunFrames(2, kStep);
  ASSERT_EQ(runs, 1);
  handle->Reset(1);  // no longer in the walk: nothing comes of it
  // Calling Execute by hand still runs the action, which accounts for the second run. The eight
  // frames after it add none.
  handle->Execute();
  EXPECT_EQ(runs, 2);
  RunFrames(8, kStep);
  EXPECT_EQ(runs, 2);

  std::shared_ptr<DelayHandleInstance> cleared = Timer().AddDelayInvoke(0.25f, [&runs] { ++runs; });
  // Clearing takes away the action but not the entry, which stays until its time is up and is then
  // dropped.
  cleared->ClearHandle();
  RunFrames(2, kStep);
  EXPECT_EQ(runs, 2) << "a cleared entry expires doing nothing";
  EXPECT_EQ(Timer().DelayCount(), 0);
}

TEST_F(TimerManagerTest, ARepeatingActionRunsAfterItsStartDelayThenEveryInterval) {
  // The first run comes after the start delay and the interval counts from there: a delay of 1 s
  // and an interval of 2 s give frame 4, then every 8 frames, 12 and 20.
  struct Case {
    float init, every;
    std::vector<int> frames;
  } cases[] = {{0, 2, {1, 9, 17}}, {1, 2, {4, 12, 20}}, {0.5f, 0.5f, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}}};
  for (const Case& c : cases) {
    int runs = 0;
    auto loop = Timer().AddLoopInvoke(c.init, c.every, {[&runs] { ++runs; }});
    EXPECT_EQ(FramesOfRuns(runs, 20), c.frames) << c.init << " " << c.every;
    // Also needed because the action refers to this iteration's counter, which is gone when the
    // next case starts.
    Timer().RemoveLoopHandle(loop);
    RunFrames(10, kStep);
    EXPECT_EQ(runs, static_cast<int>(c.frames.size())) << "removed: no more runs";
  }
}

TEST_F(TimerManagerTest, ARepeatingActionsHandlesComeAndGo) {
  int a = 0, b = 0;
  auto loop = Timer().AddLoopInvoke(0, 0.25f, {[&a] { ++a; }});
  const auto idB = loop->AddHandle([&b] { ++b; });
  RunFrames(2, kStep);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  loop->RemoveHandle(idB);
  RunFrames(1, kStep);
  EXPECT_EQ(b, 2);
  // Removes the actions but leaves the entry itself in the manager, which matters for the count at
  // the end.
  loop->ClearHandle();
  RunFrames(1, kStep);
  EXPECT_EQ(a, 3);
  // An action that removes its own entry mid-walk.
  std::shared_ptr<LoopHandleInstance> self;
  int selfRuns = 0;
  // The action reads self by reference, as it has no value until this call returns. The first run
  // comes in a later frame, when it is set.
  self = Timer().AddLoopInvoke(0, 0.25f, {[&] {
    ++selfRuns;
    Timer().RemoveLoopHandle(self);
  }});
  RunFrames(3, kStep);
  EXPECT_EQ(selfRuns, 1);
  // The entry left is the first loop, emptied above but never removed. The second one took itself
  // out.
  EXPECT_EQ(Timer().LoopCount(), 1);
}

TEST_F(TimerManagerTest, APauseInBetweenHoldsEveryActionUntilItEnds) {
  int once = 0, repeated = 0;
  Timer().AddLoopInvoke(0, 1, {[&repeated] { ++repeated; }});
  RunFrames(1, kStep);
  ASSERT_EQ(repeated, 1);
  Timer().ChangeTimeScale(0);
  Timer().AddDelayInvoke(0.5f, [&once] { ++once; });  // made during the pause
  // Forty frames would be 10 s at normal scale, far more than either action needs.
  RunFrames(40, kStep);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(repeated, 1);
  Timer().RecoveryTimeScale();
  // The 0.5 s wait begins to count when the pause ends, so it is over on the second frame. The
  // repeating action ran just before the pause, and its 1 s interval ends on the fourth.
  EXPECT_EQ(FramesOfRuns(once, 4), (std::vector<int>{2}));
  EXPECT_EQ(repeated, 2) << "the interval goes on from where the pause held it";
}

TEST_F(TimerManagerTest, TimeScaleChangesAreRememberedAndPausesCounted) {
  enum Op { Pause, Half, Double, Recover };
  // Recovery goes back one change only: from 1, Half then Double then Recover gives 0.5, not 1.
  // Changes made while paused do not end the pause but replace the scale that follows it.
  struct Case {
    const char* what;
    float start;
    std::vector<Op> ops;
    float expected;
  } cases[] = {
      {"pause, recover", 0.8f, {Pause, Recover}, 0.8f},
      {"two changes: the first is restored", 1, {Half, Double, Recover}, 0.5f},
      {"two pauses, one recover: still paused", 1, {Pause, Pause, Recover}, 0},
      {"two pauses, two recovers: runs at the scale before the first", 0.8f, {Pause, Pause, Recover, Recover}, 0.8f},
      {"a change during a pause is the scale to come back to", 1, {Pause, Half, Recover}, 0.5f},
      {"a recover with nothing to end", 1, {Half, Recover, Recover}, 1},
  };
  for (const Case& c : cases) {
    Time::timeScale = c.start;
    TimerManager& t = Timer();
    // The case with two pauses and one recover ends still paused, and its leftover count would
    // otherwise spill into the next case.
    t.pauseCount = 0;
    for (Op op : c.ops) {
      if (op == Pause) t.ChangeTimeScale(0);
      if (op == Half) t.ChangeTimeScale(0.5f);
      if (op == Double) t.ChangeTimeScale(2);
      if (op == Recover) t.RecoveryTimeScale();
    }
    EXPECT_FLOAT_EQ(Time::timeScale, c.expected) << c.what;
  }
  Timer().TempChangeTimeScale(3);
  EXPECT_EQ(Time::timeScale, 3);
  // Sets the scale back to 1 directly, whatever the temporary change had made it.
  Timer().InitTimeScale();
  EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace bistro::testing
