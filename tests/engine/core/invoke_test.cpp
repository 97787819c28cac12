/*
 * Schedules delayed and repeating calls on components, steps the world frame by frame and checks
 * when the calls run. The component here stamps the game time on each run, so the number of stamps
 * is the number of runs and their values show when they happened. A test sets up owners,
 * schedules, advances frames and then reads the stamps or the world's pending count. Cancellation,
 * inactive or destroyed owners and calls made from inside a call are covered as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component_impl.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

struct Caller : Component {
  BISTRO_COMPONENT(Caller)
  template <class V>
  void Fields(V&) {}
  std::vector<float> firedAt;
  std::function<void()> then;  // run after each call, to watch the order across owners
  // The time is stamped before the hook runs, so the stamp is there even when the hook schedules
  // more calls.
  void Fire() {
    firedAt.push_back(Time::time);
    if (then) then();
  }
};
BISTRO_COMPONENT_IMPL(Caller)

class InvokeTest : public WorldFixture {
 protected:
  // Each call makes a separate object, so two callers are two distinct owners. The plain pointer
  // dangles once the object or the component is destroyed.
  Caller* MakeCaller() { return world->CreateGameObject("C")->AddComponent<Caller>(); }
  static constexpr float kDt = 0.1f;
};

TEST_F(InvokeTest, RunsOnceWhenDueInGameTime) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.3f, &Caller::Fire);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  // Two frames reach 0.2 s, short of the 0.3 s delay; the next one reaches it. Summed as doubles,
  // three steps of 0.1f land just under 0.3f, so a due check without tolerance for rounding could
  // run a frame late.
  RunFrames(2, kDt);
  EXPECT_TRUE(c->firedAt.empty());
  RunFrames(1, kDt);
  ASSERT_EQ(c->firedAt.size(), 1u);
  EXPECT_NEAR(c->firedAt[0], 0.3f, 1e-5);
  EXPECT_FALSE(c->IsInvoking("Fire"));
  // Half a second more shows that a single call does not come round again.
  RunFrames(5, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

// A delay of k frames' worth of time runs k frames after the call was made,
// also late in a long session (`clock`: game time at the call).
struct DelayCase {
  float delay;
  float step;
  int frames;
  double clock;
};

class DelayFrames : public InvokeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayFrames, RunsOnTheFrameTheDelayIsUp) {
  const DelayCase& c = GetParam();
  Caller* caller = MakeCaller();
  RunFrames(1, c.step);
  // Shifts the clock without running frames. It has to happen before the call is scheduled, or the
  // jump itself would use up the delay.
  Time::timeAsDouble += c.clock;
  caller->Invoke("Fire", c.delay, &Caller::Fire);
  // Stopping one frame short catches a call that runs early; the single frame after it catches one
  // that runs late.
  RunFrames(c.frames - 1, c.step);
  EXPECT_TRUE(caller->firedAt.empty()) << "ran early";
  RunFrames(1, c.step);
  EXPECT_EQ(caller->firedAt.size(), 1u);
}

// 0.25 s at 30 frames a second is 7.5 frames, so the call runs on the 8th. The cases with a clock
// of 86400 start a day in, where neighbouring float values are about 0.008 s apart, a large part
// of a 0.02 s frame, so times kept as float would miss the right frame.
INSTANTIATE_TEST_SUITE_P(Steps, DelayFrames,
                         ::testing::Values(DelayCase{0.1f, 1.0f / 30, 3, 0}, DelayCase{0.1f, 1.0f / 60, 6, 0},
                                           DelayCase{0.25f, 1.0f / 30, 8, 0}, DelayCase{4, 1.0f / 60, 240, 0},
                                           DelayCase{1, 1.0f / 30, 30, 86400}, DelayCase{0.1f, 0.02f, 5, 86400}));

TEST_F(InvokeTest, LaterCallDoesNotCancelEarlierOne) {
  // A second boost started before the first ends is cut short when the first one's disable fires.
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.5f, &Caller::Fire);
  RunFrames(2, kDt);
  // Made at 0.2 s and so due at 0.7 s. The first call stays due at 0.5 s although owner, name and
  // method are the same.
  c->Invoke("Fire", 0.5f, &Caller::Fire);
  RunFrames(10, kDt);
  ASSERT_EQ(c->firedAt.size(), 2u);
  EXPECT_NEAR(c->firedAt[0], 0.5f, 1e-5);
  EXPECT_NEAR(c->firedAt[1], 0.7f, 1e-5);
}

TEST_F(InvokeTest, CancelByNameOrAll) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.2f, &Caller::Fire);
  // The name is only a key for cancelling and asking; what runs is the method passed in. Both
  // names lead to Fire here, so the one stamp below comes from "Other".
  c->Invoke("Other", 0.2f, &Caller::Fire);
  c->CancelInvoke("Fire");
  EXPECT_FALSE(c->IsInvoking("Fire"));
  EXPECT_TRUE(c->IsInvoking("Other"));
  RunFrames(3, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
  c->InvokeRepeating("Fire", 0, 0.1f, &Caller::Fire);
  c->Invoke("Other", 1, &Caller::Fire);
  // Cancels before a frame has run, so even the repeating call with no initial delay must not
  // fire. The 20 frames after it pass both due times, and the count stays at the 1 from before.
  c->CancelInvoke();
  RunFrames(20, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

TEST_F(InvokeTest, RepeatingKeepsItsRate) {
  Caller* c = MakeCaller();
  c->InvokeRepeating("Fire", 0.2f, 0.3f, &Caller::Fire);
  RunFrames(12, kDt);  // up to 1.2 s: 0.2, 0.5, 0.8, 1.1
  ASSERT_EQ(c->firedAt.size(), 4u);
  // The fourth run is due at 0.2 + 3 * 0.3 = 1.1 s. A rate that drifted by a frame per round would
  // miss this.
  EXPECT_NEAR(c->firedAt[3], 1.1f, 1e-4);
}

TEST_F(InvokeTest, TimeScaleZeroHoldsCalls) {
  Caller* c = MakeCaller();
  c->Invoke("Fire", 0.2f, &Caller::Fire);
  // The frames still run, but game time stands still, so 30 of them use up none of the delay. Once
  // the scale is back at 1, the full 0.2 s takes two frames.
  Time::timeScale = 0;
  RunFrames(30, kDt);
  EXPECT_TRUE(c->firedAt.empty());
  Time::timeScale = 1;
  RunFrames(2, kDt);
  EXPECT_EQ(c->firedAt.size(), 1u);
}

TEST_F(InvokeTest, DestroyedOwnerNeverRunsAndDeactivatedOwnerWaits) {
  Caller* gone = MakeCaller();
  gone->Invoke("Fire", 0.1f, &Caller::Fire);
  // The call is still pending here. The pointer is dead from this line on and must not be read, so
  // the test can only show that the frames below run through.
  world->DestroyImmediate(&gone->gameObject());
  Caller* sleeper = MakeCaller();
  sleeper->Invoke("Fire", 0.2f, &Caller::Fire);
  sleeper->gameObject().SetActive(false);
  RunFrames(10, kDt);  // would crash if the destroyed one ran
  EXPECT_TRUE(sleeper->firedAt.empty());
  EXPECT_TRUE(sleeper->IsInvoking("Fire"));
  sleeper->gameObject().SetActive(true);
  // The call fell due at 0.2 s while its owner was inactive. It runs on the first frame after
  // reactivation; the delay does not start again.
  RunFrames(1, kDt);
  ASSERT_EQ(sleeper->firedAt.size(), 1u);
}

TEST_F(InvokeTest, WaitingCallsRunInDueOrderOnceTheirOwnersAreBack) {
  // Three owners fall due while inactive, in the order b (0.1), a (0.2), c (0.3); a and b come back
  // in the other order, and one frame later c, whose object is reactivated through its parent.
  std::vector<std::string> ran;
  GameObject* parent = world->CreateGameObject("P");
  Caller* a = MakeCaller();
  Caller* b = MakeCaller();
  Caller* c = world->CreateGameObject("C", &parent->transform())->AddComponent<Caller>();
  a->then = [&] { ran.push_back("a"); };
  b->then = [&] { ran.push_back("b"); };
  c->then = [&] { ran.push_back("c"); };
  // Scheduled in the order a, b, c but due in the order b, a, c, so running by order of creation
  // or scheduling would fail.
  a->Invoke("A", 0.2f, &Caller::Fire);
  b->Invoke("B", 0.1f, &Caller::Fire);
  c->Invoke("C", 0.3f, &Caller::Fire);
  a->gameObject().SetActive(false);
  b->gameObject().SetActive(false);
  // Only the parent is switched off; c's object becomes inactive through it, and its call must
  // wait just the same.
  parent->SetActive(false);
  RunFrames(5, kDt);
  EXPECT_TRUE(ran.empty());
  // Overdue calls that wait for their owner still count as pending.
  EXPECT_EQ(world->invokes().PendingCount(), 3);
  a->gameObject().SetActive(true);
  b->gameObject().SetActive(true);
  RunFrames(1, kDt);
  // Both came back before the same frame, a first, yet b's earlier due time decides the order.
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
  parent->SetActive(true);
  RunFrames(1, kDt);
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(world->invokes().PendingCount(), 0);
}

TEST_F(InvokeTest, WaitingCallsCanBeCancelledOrLoseTheirOwner) {
  struct Case {
    const char* what;
    std::function<void(Caller&)> whileWaiting;
  };
  const std::vector<Case> cases = {
      {"cancelled by name", [](Caller& c) { c.CancelInvoke("Fire"); }},
      {"all cancelled", [](Caller& c) { c.CancelInvoke(); }},
      {"component destroyed", [this](Caller& c) { world->DestroyImmediate(&c); }},
  };
  for (const Case& k : cases) {
    Caller* c = MakeCaller();
    // A second owner with the same name and due time, left untouched, shows that the change to the
    // first one does not reach it.
    Caller* other = MakeCaller();
    int fired = 0, otherFired = 0;
    // The hooks refer to counters of this loop round, so they must not run once it ends. Both
    // owners are destroyed at the bottom of the loop.
    c->then = [&] { ++fired; };
    other->then = [&] { ++otherFired; };
    c->Invoke("Fire", 0.1f, &Caller::Fire);
    other->Invoke("Fire", 0.1f, &Caller::Fire);
    c->gameObject().SetActive(false);
    other->gameObject().SetActive(false);
    RunFrames(3, kDt);
    // Taken before the change, because one case destroys the component and its pointer cannot be
    // used afterwards. The object outlives its component and is reactivated below.
    GameObject& object = c->gameObject();
    k.whileWaiting(*c);
    // The 1 left is the other owner's call; the dropped one must leave the count at once, not when
    // its owner wakes.
    EXPECT_EQ(world->invokes().PendingCount(), 1) << k.what;
    EXPECT_TRUE(other->IsInvoking("Fire")) << k.what;
    object.SetActive(true);
    other->gameObject().SetActive(true);
    RunFrames(2, kDt);
    EXPECT_EQ(fired, 0) << k.what;
    EXPECT_EQ(otherFired, 1) << k.what;
    EXPECT_EQ(world->invokes().PendingCount(), 0) << k.what;
    world->DestroyImmediate(&object);
    world->DestroyImmediate(&other->gameObject());
  }
}

TEST_F(InvokeTest, RepeatingCallWaitsWhileInactiveAndGoesOn) {
  Caller* c = MakeCaller();
  c->InvokeRepeating("Fire", 0.1f, 0.2f, &Caller::Fire);
  RunFrames(2, kDt);  // 0.1
  c->gameObject().SetActive(false);
  RunFrames(6, kDt);  // 0.3 falls due and waits
  ASSERT_EQ(c->firedAt.size(), 1u);
  c->gameObject().SetActive(true);
  RunFrames(1, kDt);  // 0.9: the waiting one
  ASSERT_EQ(c->firedAt.size(), 2u);
  // The stamp is the time of the actual run, 0.9 s, not the 0.3 s at which the round was due.
  EXPECT_NEAR(c->firedAt[1], 0.9f, 1e-4);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  RunFrames(1, kDt);  // 1.0: 0.5, 0.7, 0.9 catch up, one per frame (each new round waits for the next frame)
  EXPECT_EQ(c->firedAt.size(), 3u);
}

TEST_F(InvokeTest, CallsScheduledByACallWaitForTheNextFrame) {
  Caller* first = MakeCaller();
  Caller* second = MakeCaller();
  // Schedules with no delay from inside a running call. If such calls ran in the same frame, one
  // that kept rescheduling itself could keep the frame from ending.
  first->then = [second] { second->Invoke("Fire", 0, &Caller::Fire); };
  first->Invoke("Fire", 0.1f, &Caller::Fire);
  RunFrames(1, kDt);
  EXPECT_EQ(first->firedAt.size(), 1u);
  EXPECT_TRUE(second->firedAt.empty());
  EXPECT_TRUE(second->IsInvoking("Fire"));
  RunFrames(1, kDt);
  ASSERT_EQ(second->firedAt.size(), 1u);
  EXPECT_NEAR(second->firedAt[0], 0.2f, 1e-5);
}

TEST_F(InvokeTest, PendingIsPerOwnerAndName) {
  Caller* a = MakeCaller();
  Caller* b = MakeCaller();
  // No frames run in this test: it checks only the bookkeeping, with two calls under one name for
  // a and one call for b.
  a->Invoke("Fire", 1, &Caller::Fire);
  a->Invoke("Fire", 2, &Caller::Fire);
  b->Invoke("Other", 1, &Caller::Fire);
  EXPECT_TRUE(a->IsInvoking());
  EXPECT_FALSE(a->IsInvoking("Other"));
  EXPECT_FALSE(b->IsInvoking("Fire"));
  a->CancelInvoke("Fire");  // both of that name
  EXPECT_FALSE(a->IsInvoking());
  EXPECT_TRUE(b->IsInvoking("Other"));
  EXPECT_EQ(world->invokes().PendingCount(), 1);
}

}  // namespace
}  // namespace bistro::testing
