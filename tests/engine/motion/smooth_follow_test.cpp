/*
 * Checks how a camera rig follows a target: first with a plain offset and smoothing, then with
 * framing that fits a whole room on the screen. The rig's goal is the target's position plus the
 * offset, and its first frame goes there directly, so most tests run one frame before they move
 * anything. RoomFollowTest builds on the same rig, adds a camera below it, and judges the result
 * by projecting the room's corners into pixels.
 */
#include "engine/motion/smooth_follow.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/motion/camera_room.h"
#include "engine/render/camera.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Sets the cook at (3, 0, 4) with an offset of (0, 12, -8), so the rig's resting place in these
// tests is (3, 12, -4) until something moves.
class SmoothFollowTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    cook = world->CreateGameObject("Cook");
    cook->transform().SetPosition({3, 0, 4});
    rig = world->CreateGameObject("CameraRig");
    follow = rig->AddComponent<SmoothFollow>();
    follow->target = &cook->transform();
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
  // The goal has moved 7 along x. A gap between 1 and 7 after one frame shows that the rig has
  // started but has not jumped.
  const float firstGap = math::Distance(Rig(), {10, 12, -4});
  EXPECT_GT(firstGap, 1.0f) << "it does not jump";
  EXPECT_LT(firstGap, 7.0f);
  float last = firstGap;
  for (int i = 0; i < 60; ++i) {  // 2 s, eight smoothing times
    RunFrames(1);
    const float gap = math::Distance(Rig(), {10, 12, -4});
    // The small tolerance absorbs float rounding once the gap is close to zero.
    ASSERT_LE(gap, last + 1e-5f) << "never falls back, never overshoots";
    last = gap;
  }
  EXPECT_LT(last, 0.01f);
}

TEST_F(SmoothFollowTest, ATargetWalkingSteadilyIsTrailedByABoundedLag) {
  RunFrames(1);
  for (int i = 0; i < 90; ++i) {
    // The target moves before the frame runs, so the follower sees a steady 5 units per second.
    cook->transform().Translate({5 * kStep, 0, 0});
    RunFrames(1);
  }
  const Vector3 goal = cook->transform().position() + follow->offset;
  // A critically damped follower trails a steady walk by speed x smoothing time.
  EXPECT_NEAR(goal.x - Rig().x, 5 * 0.25f, 0.1f);
  EXPECT_NEAR(Rig().y, 12, 1e-3f);
  // Once the lag is constant, the rig moves as fast as its target.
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
  // The target has already moved, so the rig has somewhere to go and only the stopped time holds
  // it back. The scale is static and is set back to 1 below.
  Time::timeScale = 0;
  RunFrames(10);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 12, -4}));
  Time::timeScale = 1;
  RunFrames(5);
  EXPECT_GT(Rig().x, 3.5f);
}

TEST_F(SmoothFollowTest, TheStartOffsetAndANewTargetAreKept) {
  follow->offset = {0, 0, 0};
  // The offset is taken on the first frame from where the two stand: (3, 10, -2) minus (3, 0, 4)
  // is (0, 10, -6). The new target keeps that offset and does not measure another, so the rig ends
  // at (-6, 10, -6).
  follow->useStartOffset = true;
  rig->transform().SetPosition({3, 10, -2});
  RunFrames(1);
  EXPECT_TRUE(math::ApproxEqual(follow->offset, {0, 10, -6}));
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 10, -2}));

  GameObject* door = world->CreateGameObject("Door");
  door->transform().SetPosition({-6, 0, 0});
  follow->target = &door->transform();
  RunSeconds(3);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {-6, 10, -6}, 1e-2f));
}

TEST_F(SmoothFollowTest, ALostTargetLeavesItStanding) {
  RunFrames(1);
  world->Destroy(cook);
  RunFrames(5);
  EXPECT_TRUE(math::ApproxEqual(Rig(), {3, 12, -4}));
  // The target reference reads as empty once the cook is destroyed, which lets the follower stop
  // without touching a dead transform.
  EXPECT_FALSE(follow->target);
}

// Framing rooms: a 540 x 960 screen, a camera under the rig looking down at
// 65 degrees and turned 30 degrees, a narrow room and a wide one side by side.
class RoomFollowTest : public SmoothFollowTest {
 protected:
  void SetUp() override {
    SmoothFollowTest::SetUp();
    // Projected and ExpectFramed use the same 540 x 960, so a change here must be made there too.
    InputFeed::SetScreenSize(540, 960);
    GameObject* eye = world->CreateGameObject("Eye");
    // The local pose is set after parenting. From then on the rig's movement carries the camera
    // along.
    eye->transform().SetParent(&rig->transform(), false);
    eye->transform().SetLocalPosition({-6, 27, -11});
    eye->transform().SetLocalEulerAngles({65, 30, 0});
    cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 30;
    follow->fitRoom = true;
    follow->view = cam;
    follow->minDistance = 0;
    narrow = Room("Narrow", {0, 0, 0}, {10, 2, 8});
    wide = Room("Wide", {30, 0, 2}, {18, 3, 12});
    cook->transform().SetPosition({-4, 0, 3});  // a corner of the narrow room
  }
  GameObject* Room(const char* name, const Vector3& at, const Vector3& size) {
    GameObject* go = world->CreateGameObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<CameraRoom>()->size = size;
    return go;
  }
  // Where the room's corners land on the screen, in pixels.
  void Projected(const GameObject* room, Vector2& lo, Vector2& hi) const {
    const motion::ViewBox b = room->GetComponent<CameraRoom>()->Box();
    // The limits start the wrong way round, so the first corner replaces both.
    lo = {1e9f, 1e9f}, hi = {-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose min or max for x, y and z. For i = 5 that is max x, min y,
      // max z, and 0 to 7 cover the eight corners.
      const Vector3 p{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      const Vector3 s = cam->WorldToScreenPoint(p, {540, 960});
      // A point behind the camera has no meaningful pixel position, so the bounds count only if
      // the corners lie in front.
      EXPECT_GT(s.z, 0);
      lo = glm::min(lo, Vector2(s)), hi = glm::max(hi, Vector2(s));
    }
  }
  // The room must fit in both directions but fill only the width: more than 486 of 540 pixels.
  // This catches a camera that fits the room by standing much too far away.
  void ExpectFramed(const GameObject* room) const {
    Vector2 lo, hi;
    Projected(room, lo, hi);
    EXPECT_GE(lo.x, 0) << room->name;
    EXPECT_LE(hi.x, 540) << room->name;
    EXPECT_GE(lo.y, 0) << room->name;
    EXPECT_LE(hi.y, 960) << room->name;
    EXPECT_LT(hi.x - lo.x, 540) << room->name;
    EXPECT_GT(hi.x - lo.x, 0.9f * 540) << room->name << " fills the width";
  }
  Camera* cam = nullptr;
  GameObject* narrow = nullptr;
  GameObject* wide = nullptr;
};

TEST_F(RoomFollowTest, ItFramesTheRoomOfWhateverItFollowsAndWithoutRoomsKeepsTheOffset) {
  RunFrames(1);
  ExpectFramed(narrow);
  cook->transform().SetPosition({4, 0, -3});  // the far corner
  RunSeconds(1);
  ExpectFramed(narrow);

  GameObject* guest = world->CreateGameObject("Guest");  // another object is shown for a moment
  // Inside the wide room, which spans x 21 to 39 and z -4 to 8, so the change of target also
  // changes the room to frame.
  guest->transform().SetPosition({36, 0, 6});
  follow->target = &guest->transform();
  RunSeconds(2);
  ExpectFramed(wide);
  follow->target = &cook->transform();
  RunSeconds(2);
  ExpectFramed(narrow);

  // With no room left to fit, the rig falls back to the plain offset that the base SetUp gave it.
  world->Destroy(narrow);
  world->Destroy(wide);
  RunSeconds(2);
  EXPECT_TRUE(math::ApproxEqual(Rig(), cook->transform().position() + follow->offset, 1e-2f));
}

}  // namespace
}  // namespace bistro::testing
