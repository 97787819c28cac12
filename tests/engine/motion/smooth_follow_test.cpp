/*
 * Runs a SmoothFollow on a camera rig through whole world frames and checks where the rig stands
 * after its target moves, changes or is destroyed. The goal is the target's position plus the
 * offset. The first frame puts the rig right on that goal and later frames damp toward it, which
 * is why several tests run one frame before they move the cook.
 */
#include "engine/motion/smooth_follow.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class SmoothFollowTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    cook = world->CreateGameObject("Cook");
    cook->transform().SetPosition({3, 0, 4});
    rig = world->CreateGameObject("CameraRig");
    follow = rig->AddComponent<SmoothFollow>();
    follow->target = &cook->transform();
    // With the cook at (3, 0, 4) the goal is (3, 12, -4), the resting place the tests below
    // expect.
    follow->offset = {0, 12, -8};
    follow->smoothDampTime = 0.25f;
  }
  Vector3 Rig() const { return rig->transform().position(); }

  GameObject* cook = nullptr;
  GameObject* rig = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, TheFirstFrameSitsOnTheTargetThenItConvergesAfterAMove) {
  RunFrames(1);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 12, -4}));
  cook->transform().SetPosition({10, 0, 4});
  RunFrames(1);
  const float firstGap = math::Distance(Rig(), {10, 12, -4});
  EXPECT_GT(firstGap, 1.0f) << "it does not jump";
  EXPECT_LT(firstGap, 7.0f);
  float last = firstGap;
  for (int i = 0; i < 60; ++i) {  // 2 s, eight smoothing times
    RunFrames(1);
    const float gap = math::Distance(Rig(), {10, 12, -4});
    ASSERT_LE(gap, last + 1e-5f) << "never falls back, never overshoots";
    last = gap;
  }
  // The move opened a gap of 7; after eight smoothing times the spring formula leaves roughly 1e-5
  // of it, far under the limit.
  EXPECT_LT(last, 0.01f);
}

TEST_F(SmoothFollowTest, ATargetWalkingSteadilyIsTrailedByABoundedLag) {
  RunFrames(1);
  for (int i = 0; i < 90; ++i) {
    // Moves the cook before the frame runs, at 5 units per second. Ninety frames last twelve
    // smoothing times, so the start-up transient has died out and the lag has settled near 1.25.
    cook->transform().Translate({5 * kStep, 0, 0});
    RunFrames(1);
  }
  const Vector3 goal = cook->transform().position() + follow->offset;
  // A critically damped follower trails a steady walk by speed x smoothing time.
  EXPECT_NEAR(goal.x - Rig().x, 5 * 0.25f, 0.1f);
  EXPECT_NEAR(Rig().y, 12, 1e-3f);
  EXPECT_NEAR(follow->velocity().x, 5, 0.05f);
}

TEST_F(SmoothFollowTest, WithoutSmoothingItSitsOnTheTargetEveryFrame) {
  follow->smooth = false;
  RunFrames(1);
  cook->transform().SetPosition({-2, 1, 0});
  RunFrames(1);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {-2, 13, -8}));
}

TEST_F(SmoothFollowTest, PausedItStaysWhereItIs) {
  RunFrames(1);
  cook->transform().SetPosition({10, 0, 4});
  Time::timeScale = 0;
  RunFrames(10);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 12, -4}));
  // Time::timeScale is static and must be back at 1 before the rig can move again.
  Time::timeScale = 1;
  RunFrames(5);
  EXPECT_GT(Rig().x, 3.5f);
}

TEST_F(SmoothFollowTest, TheStartOffsetAndANewTargetAreKept) {
  follow->offset = {0, 0, 0};
  // Must be set before the first frame, which replaces the zero offset with rig minus cook: (3,
  // 10, -2) - (3, 0, 4) = (0, 10, -6).
  follow->useStartOffset = true;
  rig->transform().SetPosition({3, 10, -2});
  RunFrames(1);
  EXPECT_TRUE(math::ApproxEqual(follow->offset, {0, 10, -6}));
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 10, -2}));

  GameObject* door = world->CreateGameObject("Door");
  door->transform().SetPosition({-6, 0, 0});
  // The captured offset is not measured again for a new target, so the goal becomes (-6, 10, -6).
  follow->target = &door->transform();
  RunSeconds(3);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {-6, 10, -6}, 1e-2f));
}

TEST_F(SmoothFollowTest, ALostTargetLeavesItStanding) {
  RunFrames(1);
  world->Destroy(cook);
  RunFrames(5);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 12, -4}));
  EXPECT_FALSE(follow->target);
}

}  // namespace
}  // namespace bistro::testing
