/*
 * Starts coroutines on components and checks in which frame they resume and what ends them. The
 * routines write to their component's log, which the tests compare after stepping the world. A
 * routine runs at once up to its first wait, so the log can have entries before a frame has
 * passed. The world's running count shows whether ended routines are really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// The routines go on using this component's members after a wait, so none may resume once the
// component is destroyed.
struct Runner : Component {
  BISTRO_COMPONENT(Runner)
  template <class V>
  void Fields(V&) {}
  std::vector<std::string> log;

  Routine Timed(float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds(seconds);
    // The frame number in the entry lets a test check the exact frame of the resume.
    log.push_back("after " + std::to_string(Time::frameCount));
  }
  Routine Realtime(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real");
  }
  Routine Frames() {
    co_await NextFrame{};
    log.push_back("f" + std::to_string(Time::frameCount));
    co_await NextFrame{};
    log.push_back("f" + std::to_string(Time::frameCount));
  }
  Routine Child() {
    log.push_back("child in");
    co_await NextFrame{};
    log.push_back("child out");
  }
  Routine Parent() {
    log.push_back("parent in");
    // Runs the child at once up to its own first wait. The parent goes on in the same frame in
    // which the child ends.
    co_await Child();
    log.push_back("parent out");
  }
  bool go = false;
  Routine Until() {
    co_await WaitUntil([this] { return go; });
    log.push_back("went");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate{};
    log.push_back(Time::inFixedTimeStep ? "in fixed" : "after fixed");
  }
  // Has no end of its own: it runs until it is stopped or its owner is deactivated or destroyed.
  Routine Loop() {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      log.push_back("tick");
    }
  }
};
BISTRO_COMPONENT_IMPL(Runner)

struct SelfStop : Component {
  BISTRO_COMPONENT(SelfStop)
  template <class V>
  void Fields(V&) {}
  int steps = 0;
  Routine Run() {
    for (;;) {
      co_await NextFrame{};
      // Stops the routine while its own body is still executing. A coroutine may be destroyed only
      // while suspended, so its state has to last until the next wait.
      if (++steps == 2) StopCoroutine("Run");
    }
  }
};
BISTRO_COMPONENT_IMPL(SelfStop)

class RoutineTest : public WorldFixture {
 protected:
  Runner* Make() { return world->CreateGameObject("R")->AddComponent<Runner>(); }
  static constexpr float kDt = 0.1f;
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstAwaitThenResumesWhenDue) {
  Runner* r = Make();
  r->StartCoroutine("T", r->Timed(0.3f));
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
  RunFrames(2, kDt);
  EXPECT_EQ(r->log.size(), 1u);
  RunFrames(1, kDt);
  // Frames are counted from 0 here, so a wait of 0.3 s at 0.1 s a frame ends in frame 3.
  EXPECT_EQ(r->log.back(), "after 3");
}

// A wait of k frames' worth of time resumes k frames after the one it began
// in; one that is not a whole number of frames resumes in the first frame at
// or past its end. `clock`: game time when the wait begins (a long session).
struct WaitCase {
  float seconds;
  float step;
  int frames;
  double clock;
};

class WaitFrames : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, ResumesOnTheFrameTheTimeIsUp) {
  const WaitCase& c = GetParam();
  Runner* r = Make();
  RunFrames(1, c.step);
  // The jump comes before the wait begins, so it does not count towards it.
  Time::timeAsDouble += c.clock;
  // Read after the warm-up frame, so the expected frame is counted from where the wait starts.
  const int began = Time::frameCount;
  r->StartCoroutine("T", r->Timed(c.seconds));
  RunFrames(c.frames - 1, c.step);
  EXPECT_EQ(r->log.size(), 1u) << "resumed early";
  RunFrames(1, c.step);
  EXPECT_EQ(r->log.back(), "after " + std::to_string(began + c.frames));
}

// 0.25 s at 30 frames a second is 7.5 frames and resumes on the 8th. The 4 s cases add up 120 or
// 240 rounded steps, and those starting at 86400 s need finer steps than a float has at that size.
INSTANTIATE_TEST_SUITE_P(Steps, WaitFrames,
                         ::testing::Values(WaitCase{0.1f, 1.0f / 30, 3, 0}, WaitCase{0.1f, 1.0f / 60, 6, 0},
                                           WaitCase{0.25f, 1.0f / 30, 8, 0}, WaitCase{4, 1.0f / 30, 120, 0},
                                           WaitCase{4, 1.0f / 60, 240, 0}, WaitCase{1, 1.0f / 30, 30, 86400},
                                           WaitCase{0.1f, 0.02f, 5, 86400}));

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroRealtimeWaitsDoNot) {
  Runner* r = Make();
  r->StartCoroutine("T", r->Timed(0.2f));
  r->StartCoroutine("R", r->Realtime(0.2f));
  Time::timeScale = 0;
  // Half a second of real time passes, enough for the realtime wait, while the scaled one still
  // has its whole 0.2 s to go.
  RunFrames(5, kDt);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
  Time::timeScale = 1;
  RunFrames(2, kDt);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(RoutineTest, NextFrameAndAwaitingAnotherRoutine) {
  Runner* r = Make();
  r->StartCoroutine(r->Frames());
  // One frame more than the routine needs, to show that nothing is logged after its end.
  RunFrames(3, kDt);
  EXPECT_EQ(r->log, (std::vector<std::string>{"f1", "f2"}));
  r->log.clear();
  r->StartCoroutine(r->Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in"}));
  RunFrames(1, kDt);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitForFixedUpdate) {
  // With a fixed step of half a frame, fixed updates fall inside the frames below.
  Time::fixedDeltaTime = 0.05f;
  Runner* r = Make();
  r->StartCoroutine(r->Until());
  r->StartCoroutine(r->Fixed());
  RunFrames(3, kDt);
  // The condition is still false after three frames, so only the fixed wait has ended, and it
  // resumed outside the fixed step.
  EXPECT_EQ(r->log, std::vector<std::string>{"after fixed"});
  r->go = true;
  RunFrames(1, kDt);
  EXPECT_EQ(r->log.back(), "went");
}

TEST_F(RoutineTest, StopByNameRestartsCleanlyAndStopAllEndsEverything) {
  Runner* r = Make();
  r->StartCoroutine("Loop", r->Loop());
  RunFrames(2, kDt);
  r->StopCoroutine("Loop");
  r->StartCoroutine("Loop", r->Loop());  // stopped and restarted by name: one loop, not two
  RunFrames(3, kDt);
  // Two ticks before the restart and three after it. If the first loop had gone on beside the
  // second, there would be eight.
  EXPECT_EQ(r->log.size(), 5u);
  r->StopAllCoroutines();
  RunFrames(3, kDt);
  EXPECT_EQ(r->log.size(), 5u);
  EXPECT_EQ(world->routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutines) {
  Runner* a = Make();
  a->StartCoroutine("Loop", a->Loop());
  RunFrames(1, kDt);
  a->gameObject().SetActive(false);
  // No frame runs between switching off and on, and the loop must still be ended. Its one tick is
  // from before.
  a->gameObject().SetActive(true);
  RunFrames(3, kDt);
  EXPECT_EQ(a->log.size(), 1u) << "deactivation stops the routine for good";

  Runner* b = Make();
  b->StartCoroutine("Loop", b->Loop());
  // The routine is waiting when its owner is destroyed, so b must not be used after the frames
  // below.
  world->Destroy(&b->gameObject());
  RunFrames(3, kDt);  // would touch freed memory if it resumed
  EXPECT_EQ(world->routines().RunningCount(), 0);
  // Inactive objects cannot start routines.
  a->gameObject().SetActive(false);
  a->StartCoroutine("Loop", a->Loop());
  EXPECT_EQ(world->routines().RunningCount(), 0);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  auto* s = world->CreateGameObject("S")->AddComponent<SelfStop>();
  s->StartCoroutine("Run", s->Run());
  RunFrames(5, kDt);
  // The third step would come in the third of the five frames if the stop had not taken hold.
  EXPECT_EQ(s->steps, 2);
  EXPECT_EQ(world->routines().RunningCount(), 0);
}

}  // namespace
}  // namespace bistro::testing
