/*
 * Checks how the bot walks: StickFrame turns a wanted heading on the ground into a stick push and
 * back, and BotSteering plans a route to a goal and gives the walk for each frame. Ground vectors
 * are Vector2 with the world's z in y. The walking tests close the loop themselves: Steer gets the
 * position, PointWalker moves by the answer, and the new position goes into the next call. The
 * goal and any keep-outs are set before Steer, and route() is read only after it. Some tests pass
 * no mesh, while others first bake one from boxes.
 */
#include "app/bot/bot_steering.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "game/items/joystick_math.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

using app::BotSteering;
using app::StickFrame;

float Len(const Vector2& v) { return std::hypot(v.x, v.y); }
// Needs a vector with some length; dividing a zero vector by its length gives no direction.
Vector2 Unit(const Vector2& v) { return v / Len(v); }

TEST(StickFrameTest, TheGamesFrameIsTheCameraTurnedThirtyDegrees) {
  const StickFrame game = StickFrame::Game();
  // Built from the joystick's own constant, so a change to that turn which the game's frame does
  // not follow fails here.
  const StickFrame yaw = StickFrame::FromYaw(joystick::kScreenTurnDegrees);
  EXPECT_NEAR(game.right.x, yaw.right.x, 1e-5f);
  EXPECT_NEAR(game.right.y, yaw.right.y, 1e-5f);
  EXPECT_NEAR(game.up.x, yaw.up.x, 1e-5f);
  EXPECT_NEAR(game.up.y, yaw.up.y, 1e-5f);
  // Up the screen walks along the camera's heading: (0.5, 0.87).
  EXPECT_NEAR(game.up.x, 0.5f, 1e-3f);
  EXPECT_NEAR(game.up.y, 0.866f, 1e-3f);
}

// One camera turn with a wanted heading and the push for it. At yaw 30 up the screen is (0.5,
// 0.866) and right is (0.866, -0.5) on the ground, so these two headings become the pushes (0, 1)
// and (1, 0).
struct StickCase {
  float yaw;         // the camera's turn
  Vector2 world;     // where the bot wants to walk (x, z)
  Vector2 expected;  // the push a person gives
};

TEST(StickFrameTest, ThePushWalksWhereTheBotWantsUnderATurnedCamera) {
  const StickCase cases[] = {
      {0, {0, 1}, {0, 1}},             // straight up the screen
      {0, {-1, 0}, {-1, 0}},
      {90, {1, 0}, {0, 1}},            // the camera looks along +x: +x is up the screen
      {90, {0, 1}, {-1, 0}},           // and +z is to the left
      {180, {0, 1}, {0, -1}},
      {30, {0.5f, 0.8660254f}, {0, 1}},
      {30, {0.8660254f, -0.5f}, {1, 0}},
      {-45, {-1, 1}, {0, 1}},
      {30, {3, 4}, {}},                // any length: the push is at most 1 long
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " world " << c.world.x << "," << c.world.y);
    const StickFrame frame = StickFrame::FromYaw(c.yaw);
    const Vector2 stick = frame.ToStick(c.world);
    EXPECT_LE(Len(stick), 1 + 1e-5f);
    // The row with (3, 4) leaves the expected push at zero and skips this part; it is held only to
    // the length limit and the heading.
    if (Len(c.expected) > 0) {
      EXPECT_NEAR(stick.x, c.expected.x, 1e-4f);
      EXPECT_NEAR(stick.y, c.expected.y, 1e-4f);
    }
    // Whatever the turn, the game walks the push back along the wanted heading.
    const Vector2 walked = Unit(frame.ToWorld(stick));
    // Only directions are compared, because a push of at most 1 cannot bring back the length 5 of
    // (3, 4), just its heading (0.6, 0.8).
    const Vector2 wanted = Unit(c.world);
    EXPECT_NEAR(walked.x, wanted.x, 1e-4f);
    EXPECT_NEAR(walked.y, wanted.y, 1e-4f);
  }
}

TEST(StickFrameTest, TheGameTurnsTheBotsPushBackToTheWantedHeading) {
  const StickFrame game = StickFrame::Game();
  // Steps of 37 degrees give ten headings from 0 to 333, and apart from the first none lies on an
  // axis, where swapped or negated terms could go unnoticed.
  for (float deg = 0; deg < 360; deg += 37) {
    const Vector2 wanted{std::sin(deg * math::kDeg2Rad), std::cos(deg * math::kDeg2Rad)};
    // The way back uses the joystick's function and not the frame's ToWorld, so a mistake that
    // cancels out within the frame still shows.
    const Vector2 walked = joystick::ScreenToWorld(game.ToStick(wanted));
    EXPECT_NEAR(walked.x, wanted.x, 1e-4f) << deg;
    EXPECT_NEAR(walked.y, wanted.y, 1e-4f) << deg;
  }
}

TEST(StickFrameTest, ADegenerateFrameOrBadInputGivesNoPush) {
  // Right and up are parallel here, so they span only a line and a heading off that line has no
  // push that would give it.
  StickFrame flat{{1, 0}, {2, 0}};
  EXPECT_EQ(Len(flat.ToStick({1, 1})), 0);
  // NaN equals nothing, so a push that still held it would fail this check as well.
  EXPECT_EQ(Len(StickFrame::Game().ToStick({NAN, 1})), 0);
}

// A point that walks exactly as asked: 5 m/s at full push.
struct PointWalker {
  Vector3 at;
  // The walk's y moves the point along z. A full push for one frame of 1/30 s covers about 0.17 m.
  void Step(const Vector2& walk, float dt) { at += Vector3{walk.x, 0, walk.y} * 5.0f * dt; }
};

// All walks run at 30 frames a second, so frame limits read as time: 300 frames are 10 seconds.
constexpr float kDt = 1.0f / 30.0f;

TEST(BotSteeringTest, HeadsForTheGoalAndStopsInsideTheArrivalRadius) {
  BotSteering s;
  PointWalker w{{0, 0, 0}};
  s.SetGoal({4, 0, 3});
  const Vector2 first = s.Steer(w.at, nullptr, kDt);
  // The goal lies 5 m away along (4, 3), which gives the heading (0.8, 0.6).
  EXPECT_NEAR(Unit(first).x, 0.8f, 1e-4f);
  EXPECT_NEAR(Unit(first).y, 0.6f, 1e-4f);
  int frames = 0;
  while (!s.arrived() && frames < 300) {
    w.Step(s.Steer(w.at, nullptr, kDt), kDt);
    ++frames;
  }
  ASSERT_TRUE(s.arrived());
  EXPECT_LE(BotSteering::FlatDistance(w.at, {4, 0, 3}), s.settings.arriveRadius);
  // At full speed the 5 m take 30 frames, so the limit leaves 20 for slowing down.
  EXPECT_LT(frames, 50);  // 5 m at 5 m/s, slower on the last metre
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Len(s.Steer(w.at, nullptr, kDt)), 0) << "no wobble once there";
}

TEST(BotSteeringTest, ArrivedItStaysPutUntilPushedBeyondTheLeaveRadius) {
  BotSteering s;
  s.SetGoal({0, 0, 0});
  // The start is already within the arrival radius, so the first call counts as arrived without a
  // step.
  EXPECT_EQ(Len(s.Steer({0.1f, 0, 0}, nullptr, kDt)), 0);
  ASSERT_TRUE(s.arrived());
  // Between the arrival and the leave radius the bot keeps the state it is in. With a single
  // radius, a small push at the edge would start and stop it over and over.
  const float leave = s.settings.leaveRadius;
  EXPECT_EQ(Len(s.Steer({leave - 0.05f, 0, 0}, nullptr, kDt)), 0) << "a nudge does not start it again";
  EXPECT_TRUE(s.arrived());
  const Vector2 back = s.Steer({leave + 0.3f, 0, 0}, nullptr, kDt);
  EXPECT_FALSE(s.arrived());
  EXPECT_LT(back.x, 0);
}

TEST(BotSteeringTest, ANewHeadingIsTurnedIntoAtABoundedRate) {
  BotSteering s;
  s.SetGoal({0, 0, 10});
  // Gives the steering a heading along +z to turn away from. The position stays the same in every
  // call, so only the turn changes the answer.
  Vector2 last = s.Steer({0, 0, 0}, nullptr, kDt);
  s.SetGoal({10, 0, 0});  // a quarter turn away
  const float maxStep = s.settings.turnDegreesPerSecond * kDt + 1e-3f;
  int frames = 0;
  for (; frames < 30; ++frames) {
    const Vector2 now = s.Steer({0, 0, 0}, nullptr, kDt);
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN,
    // hence the clamp.
    const float step = std::acos(std::clamp(Unit(now).x * Unit(last).x + Unit(now).y * Unit(last).y, -1.0f, 1.0f));
    EXPECT_LE(step * math::kRad2Deg, maxStep);
    last = now;
    // A cosine of 0.9999 is about 0.8 degrees off the new heading. Leaving here skips the
    // increment, so frames is the index of the call that got there.
    if (Unit(now).x > 0.9999f) break;
  }
  EXPECT_GE(frames, 3) << "it bends";
  EXPECT_LT(frames, 30) << "and then walks straight at the new goal";
}

struct CrossingCase {
  const char* name;
  Vector2 a, b;
  float length;
};

TEST(KeepOutTest, TheLengthOfASegmentInsideARectangle) {
  // The sides are 2 long, so a crossing along an axis measures 2 and the diagonal 2 * sqrt(2),
  // about 2.83. A segment lying on an edge counts in full.
  const app::KeepOut square{{-1, -1}, {1, 1}};
  const CrossingCase cases[] = {
      {"straight through", {-3, 0}, {3, 0}, 2},
      {"diagonally through the corners", {-2, -2}, {2, 2}, 2 * std::sqrt(2.0f)},
      {"ending inside", {-3, 0}, {0, 0}, 1},
      {"wholly inside", {-0.5f, 0}, {0.5f, 0}, 1},
      {"passing by", {-3, 1.5f}, {3, 1.5f}, 0},
      {"short of it", {-3, 0}, {-2, 0}, 0},
      {"along an edge", {-3, 1}, {3, 1}, 2},
      {"a point", {0, 0}, {0, 0}, 0},
  };
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(app::CrossingLength(c.a, c.b, square), c.length, 1e-4f);
    EXPECT_NEAR(app::CrossingLength(c.b, c.a, square), c.length, 1e-4f) << "either way";
  }
}

// Walks `s` to its goal; false when a frame's position lies in `area` or it never arrives.
bool WalkClearOf(BotSteering& s, PointWalker& w, const app::KeepOut& area, const NavMesh* nav) {
  // Only the positions at the end of each frame are tested. A step is at most about 0.17 m and the
  // areas used are 2 m deep, so a walk straight through cannot jump over one. The limit of 900
  // frames is 30 seconds.
  for (int frames = 0; frames < 900 && !s.arrived(); ++frames) {
    w.Step(s.Steer(w.at, nav, kDt), kDt);
    if (area.Contains({w.at.x, w.at.z})) {
      ADD_FAILURE() << "walked through the keep-out at " << w.at.x << "," << w.at.z;
      return false;
    }
  }
  return s.arrived();
}

TEST(BotSteeringTest, TheWalkGoesRoundAKeepOutInItsWay) {
  BotSteering s;
  PointWalker w{{0, 0, -6}};
  const app::KeepOut area{{-1.5f, -1}, {1.5f, 1}};
  s.SetKeepOuts({area});
  // The straight line to this goal passes z 0 at x 0.25, well within the rectangle, so the walk
  // has to bend.
  s.SetGoal({0.5f, 0, 6});
  EXPECT_TRUE(WalkClearOf(s, w, area, nullptr));
  EXPECT_LE(BotSteering::FlatDistance(w.at, {0.5f, 0, 6}), s.settings.arriveRadius);
}

TEST(BotSteeringTest, AKeepOutRoundTheGoalOrTheStartIsWalkedThrough) {
  BotSteering s;
  PointWalker w{{0, 0, -6}};
  // The first rectangle holds the goal and the second the start, so no way round could avoid
  // either of them.
  s.SetKeepOuts({{{-1, 5}, {1, 7}}, {{-1, -7}, {1, -5}}});
  s.SetGoal({0, 0, 6});
  const Vector2 first = s.Steer(w.at, nullptr, kDt);
  EXPECT_NEAR(Unit(first).x, 0, 1e-4f) << "straight at the goal";
  // A single route point is the goal itself, with no corner before it.
  EXPECT_EQ(s.route().size(), 1u);
}

TEST(BotSteeringTest, AKeepOutThatCostsLessThanTheWayRoundIsCrossed) {
  BotSteering s;
  PointWalker w{{0, 0, -6}};
  // The straight line crosses 2 m of it, while the way round leads 20 m out to the side and back.
  app::KeepOut wide{{-20, -1}, {20, 1}};
  wide.cost = 1;  // cheaper than any way round a 40 m wide rectangle
  s.SetKeepOuts({wide});
  s.SetGoal({0, 0, 6});
  s.Steer(w.at, nullptr, kDt);
  EXPECT_EQ(s.route().size(), 1u) << "straight through";
}

// Builds a level from boxes under one parent, the object that the tests hand to Bake.
class BotSteeringNavTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    level = world->CreateGameObject("Level");
  }
  void Box(const Vector3& at, const Vector3& size) {
    GameObject* g = world->CreateGameObject("Box", &level->transform());
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->navStatic = true;
  }
  GameObject* level = nullptr;
};

TEST_F(BotSteeringNavTest, FollowsTheMeshAroundAWallWithoutCrossingIt) {
  // One thick and centred at y -0.5, the floor has its top at y 0, where the bot walks, and
  // reaches from -10 to 10 in x and z.
  Box({0, -0.5f, 0}, {20, 1, 20});
  Box({0, 1, -3}, {1, 2, 14});  // x in [-0.5, 0.5], z in [-10, 4]
  NavMesh& nav = world->GetSystem<NavMesh>();
  ASSERT_TRUE(nav.Bake(*level, "Steering")) << nav.lastError();
  BotSteering s;
  PointWalker w{{-4, 0, -4}};
  // Start and goal lie on either side of the wall, so the way leads through the gap between the
  // wall's end at z 4 and the floor's edge at z 10.
  s.SetGoal({4, 0, -4});
  int frames = 0;
  for (; frames < 600 && !s.arrived(); ++frames) {
    w.Step(s.Steer(w.at, &nav, kDt), kDt);
    const bool inWall = std::abs(w.at.x) < 0.5f && w.at.z < 4;
    ASSERT_FALSE(inWall) << "walked into the wall at " << w.at.x << "," << w.at.z;
  }
  EXPECT_TRUE(s.arrived());
  EXPECT_LE(BotSteering::FlatDistance(w.at, {4, 0, -4}), s.settings.arriveRadius);
}

TEST_F(BotSteeringNavTest, TurnsRoundTheEndOfAWallAreTakenWide) {
  Box({0, -0.5f, 0}, {20, 1, 20});
  Box({0, 1, -3}, {1, 2, 14});  // its end: x in [-0.5, 0.5] at z 4
  NavMesh& nav = world->GetSystem<NavMesh>();
  ASSERT_TRUE(nav.Bake(*level, "Steering")) << nav.lastError();
  BotSteering s;
  s.SetGoal({4, 0, -4});
  s.Steer({-4, 0, -4}, &nav, kDt);
  // At least one corner must come before the goal. Without one, nearest would keep its huge start
  // value and the last check would pass for nothing.
  ASSERT_GE(s.route().size(), 2u);
  float nearest = 1e9f;
  for (size_t i = 0; i + 1 < s.route().size(); ++i) {
    const Vector3& c = s.route()[i];
    // How far the corner lies beyond the wall's side and its end, each zero within the wall's
    // span. A corner at (1, 5) gives 0.5 and 1, so about 1.12 m.
    const float dx = std::max(std::abs(c.x) - 0.5f, 0.0f), dz = std::max(c.z - 4, 0.0f);
    nearest = std::min(nearest, std::hypot(dx, dz));
  }
  EXPECT_GE(nearest, nav.settings.agentRadius + s.settings.cornerOffset * 0.5f)
      << "the corners lie off the mesh's edge, not on it";
}

TEST_F(BotSteeringNavTest, OverTheMeshTheWalkStillGoesRoundAKeepOut) {
  // A bare floor without walls, so the keep-out is the only reason to leave the straight line.
  Box({0, -0.5f, 0}, {20, 1, 20});
  NavMesh& nav = world->GetSystem<NavMesh>();
  ASSERT_TRUE(nav.Bake(*level, "Steering")) << nav.lastError();
  BotSteering s;
  PointWalker w{{0, 0, -6}};
  const app::KeepOut area{{-1.5f, -1}, {1.5f, 1}};
  s.SetKeepOuts({area});
  s.SetGoal({0, 0, 6});
  EXPECT_TRUE(WalkClearOf(s, w, area, &nav));
}

// Someone who sways in place does not make the bot plan its way again; someone who moves does.
TEST(BotSteeringTest, KeepOutsAreTheSameUpToASwayNotAStep) {
  using app::KeepOut;
  // The list that each case is compared with: two rectangles with cost 2. The rows set bounds for
  // the tolerance without fixing it: 3 cm must pass and 20 cm must not.
  const std::vector<KeepOut> seated{{{-1, 5}, {1, 7}, 2}, {{3, 3}, {4, 4}, 2}};
  struct Case {
    const char* what;
    std::vector<KeepOut> now;
    bool same;
  } cases[] = {
      {"unchanged", seated, true},
      {"swayed 3 cm", {{{-0.97f, 5}, {1.03f, 7}, 2}, {{3, 3.02f}, {4, 4.02f}, 2}}, true},
      {"moved 20 cm", {{{-0.8f, 5}, {1.2f, 7}, 2}, {{3, 3}, {4, 4}, 2}}, false},
      {"another cost", {{{-1, 5}, {1, 7}, 3}, {{3, 3}, {4, 4}, 2}}, false},
      {"one gone", {{{-1, 5}, {1, 7}, 2}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(app::SameKeepOuts(seated, c.now), c.same) << c.what;
}

}  // namespace
}  // namespace bistro::testing
