/*
 * Walks agents over small baked levels and compares what they report (path, remaining distance,
 * velocity, place on the mesh) with where they really stand. A test builds floor and walls under
 * the fixture's level, bakes, creates an agent and gives it a destination, then steps the world,
 * since a path is only pending until frames have run. The order of bake and agent may be swapped:
 * an agent made first waits for the mesh. Tests that loop over cases call SetUp and TearDown
 * themselves for each case, on top of the pair GoogleTest runs around the body, so the fixture has
 * to bear repeated calls.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "nav_level.h"

namespace bistro::testing {
namespace {

// WallLevel and InWall describe the same wall with separate numbers: 0.5 m thick gives the 0.25 in
// InWall, 12 m long gives the 6. Change them together.
class NavMeshAgentTest : public NavFixture {
 protected:
  // 20 x 20 floor with a wall along z through the middle: x in [-0.25, 0.25], z in [-6, 6].
  void WallLevel() {
    Floor(20, 20);
    Wall("Wall", {0, 0, 0}, 0.5f, 12);
    // ASSERT_TRUE needs a void function and leaves only this helper; the calling test carries on
    // after a failed bake.
    ASSERT_TRUE(Bake()) << nav().lastError();
  }
  // Looks at one point and ignores height. An agent whose edge brushes the wall does not count as
  // inside, only one whose position does.
  static bool InWall(const Vector3& p) { return std::fabs(p.x) <= 0.25f && std::fabs(p.z) <= 6; }
};

TEST_F(NavMeshAgentTest, WalksAroundAWallToItsDestination) {
  // The three distances give arrival limits of 0.05, 0.5 and 2 m: the limit is the stopping
  // distance, but at least 5 cm so that a stop of 0 can be met.
  for (float stop : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(stop);
    SetUp();
    WallLevel();
    NavMeshAgent* a = Agent({-4, 0, 0});
    a->stoppingDistance = stop;
    const Vector3 goal{4, 0, 0};
    ASSERT_TRUE(a->SetDestination(goal));
    float farthestZ = 0;
    bool crossed = false;
    const bool arrived = RunUntil(
        [&] {
          const Vector3 p = Pos(a);
          crossed = crossed || InWall(p);
          farthestZ = std::max(farthestZ, std::fabs(p.z));
          // The speed is part of the condition because an agent within its stopping distance may
          // still be rolling. The final distance is measured only once it stands.
          return !a->pathPending() && a->remainingDistance() <= std::max(stop, 0.05f) && math::Magnitude(a->velocity()) < 0.05f;
        },
        20);
    ASSERT_TRUE(arrived) << "stuck at " << Pos(a).x << ", " << Pos(a).z;
    EXPECT_FALSE(crossed);
    EXPECT_GT(farthestZ, 6);  // it went round an end of the wall
    // For a stop of 2 the agent must end between 1 and 2.1 m from the goal, for 0.5 between 0.25
    // and 0.6 m.
    EXPECT_LE(FlatDistance(Pos(a), goal), stop + 0.1f);
    if (stop > 0) {
      EXPECT_GE(FlatDistance(Pos(a), goal), stop * 0.5f);  // braked short of the goal
    }
    // Arriving does not use up the path; it stays until it is reset or replaced.
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(Pos(a).y, 0, 0.05f);
    TearDown();
  }
}

TEST_F(NavMeshAgentTest, ReportsItsPathWhileWalking) {
  WallLevel();
  NavMeshAgent* a = Agent({-4, 0, 0});
  EXPECT_FALSE(a->hasPath());
  // No path reads as 0 and a pending one as infinity. Code that takes a small remaining distance
  // for arrival therefore has to check hasPath as well.
  EXPECT_EQ(a->remainingDistance(), 0);
  ASSERT_TRUE(a->SetDestination({4, 0, 0}));
  EXPECT_TRUE(a->pathPending());
  EXPECT_TRUE(std::isinf(a->remainingDistance()));
  // The search is not done inside SetDestination; its result is there after these two frames.
  RunFrames(2);
  EXPECT_FALSE(a->pathPending());
  ASSERT_TRUE(a->hasPath());
  // Round the wall end at z = 6 (and the agent radius beyond): longer than the straight 8 m.
  EXPECT_GT(a->remainingDistance(), 13);
  // Two legs from x = -4 to the wall end and on to x = 4 are sqrt(16 + 36) = 7.2 m each, 14.4 m
  // together. The bounds leave room for the radius above and for the first steps walked below.
  EXPECT_LT(a->remainingDistance(), 16);
  EXPECT_NEAR(a->destination().x, 4, 1e-3);
  RunSeconds(1);
  EXPECT_GT(math::Magnitude(a->velocity()), 1);
  EXPECT_LE(math::Magnitude(a->velocity()), a->speed + 1e-3f);
}

// Facing -x and sent to +x, the agent has half a turn to make. At 90 degrees a second that takes
// two seconds, so the 90 steps must span about that long for the last check to hold.
TEST_F(NavMeshAgentTest, TurnsTowardItsVelocityAtItsAngularSpeed) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-4, 0, 0});
  a->angularSpeed = 90;
  a->transform().SetEulerAngles({0, 270, 0});  // facing -x, about to walk +x
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  Quaternion last = a->transform().rotation();
  for (int i = 0; i < 90; ++i) {
    world->Step(kStep);
    const Quaternion now = a->transform().rotation();
    // Compared step by step, because an agent that snapped round at once would still pass the
    // check of the final direction.
    EXPECT_LE(math::Angle(last, now), 90 * kStep + 0.01f);
    last = now;
  }
  EXPECT_LT(math::Angle(a->transform().rotation(), math::LookRotation(math::kRight)), 2);
}

TEST_F(NavMeshAgentTest, StandsStillWhileTimeIsFrozen) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-4, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(0.5f);
  // The scale is static and not part of the world, so it has to be put back to 1 below before the
  // agent can walk on.
  Time::timeScale = 0;
  const Vector3 p = Pos(a);
  RunSeconds(1);
  // Exact equality: not even a last bit of braking may move it while time stands still.
  EXPECT_EQ(Pos(a), p);
  Time::timeScale = 1;
  RunSeconds(0.5f);
  // No new destination was given, so the path has survived the freeze.
  EXPECT_GT(Pos(a).x, p.x + 0.5f);
}

TEST_F(NavMeshAgentTest, DisablingRemovesItAndEnablingPutsItBackWhereItStands) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-4, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(1);
  // Path, mesh membership and velocity are checked before any frame runs: disabling takes effect
  // within the call.
  a->SetEnabled(false);
  const Vector3 stoppedAt = Pos(a);
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_EQ(a->velocity(), Vector3(0));
  RunSeconds(1);
  EXPECT_EQ(Pos(a), stoppedAt);

  // Moved while it is off the mesh. Enabling must start from the transform as it is now, not from
  // where the agent was disabled.
  a->transform().SetPosition({2, 0, 3});
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());  // the old path was forgotten
  EXPECT_LT(FlatDistance(Pos(a), {2, 0, 3}), 1e-3);
  // A remembered destination would show here, as the agent would set off toward x = 6 again.
  RunSeconds(1);
  EXPECT_LT(FlatDistance(Pos(a), {2, 0, 3}), 1e-3);
  ASSERT_TRUE(a->SetDestination({2, 0, -3}));
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {2, 0, -3}) < 0.1f; }, 10));
}

TEST_F(NavMeshAgentTest, DeactivatingTheObjectRemovesItToo) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-4, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(0.5f);
  a->gameObject().SetActive(false);
  const Vector3 p = Pos(a);
  RunSeconds(1);
  EXPECT_EQ(Pos(a), p);
  // An agent whose object is inactive refuses a destination, while one that merely lacks a mesh
  // accepts it and waits.
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
}

TEST_F(NavMeshAgentTest, WaitsForAMeshAndThenWalks) {
  Floor(20, 20);
  NavMeshAgent* a = Agent({-4, 0, 0});
  // Accepted without a mesh: the destination is stored and stays pending, and the agent does not
  // move until there is something to walk on.
  EXPECT_TRUE(a->SetDestination({4, 0, 2}));
  EXPECT_TRUE(a->pathPending());
  RunSeconds(1);
  EXPECT_EQ(Pos(a), Vector3(-4, 0, 0));
  EXPECT_TRUE(a->pathPending());
  ASSERT_TRUE(Bake());
  // True right after the bake with no frame in between, so the bake itself takes in agents that
  // were waiting.
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {4, 0, 2}) < 0.1f; }, 10));
}

TEST_F(NavMeshAgentTest, BakingAgainCarriesAgentsOntoTheNewMesh) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(1);
  const Vector3 p = Pos(a);
  // The new level has a wall across the way, with a gap at z in [4, 10].
  Wall("Wall", {0, 0, -3}, 0.5f, 14);
  // The agent keeps both its place and its destination across the bake. It is not told again where
  // to go, yet has to find the way through the gap.
  ASSERT_TRUE(Bake());
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_LT(FlatDistance(Pos(a), p), 0.05f);
  bool crossed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // InWall does not fit here: this wall is centred on z = -3 and 14 m long, so it reaches
        // from z = -10 to z = 4.
        crossed = crossed || (std::fabs(Pos(a).x) <= 0.25f && Pos(a).z <= 4);
        return FlatDistance(Pos(a), {6, 0, 0}) < 0.1f;
      },
      20));
  EXPECT_FALSE(crossed);
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsItAndKeepsThePath) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(1);
  // Unlike ResetPath, this leaves the path in place, so clearing the flag is enough to walk on.
  a->isStopped = true;
  RunSeconds(1.5f);  // brakes
  const Vector3 p = Pos(a);
  RunSeconds(1);
  EXPECT_LT(FlatDistance(Pos(a), p), 1e-3);
  EXPECT_TRUE(a->hasPath());
  EXPECT_GT(a->remainingDistance(), 1);
  a->isStopped = false;
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {6, 0, 0}) < 0.1f; }, 10));
}

TEST_F(NavMeshAgentTest, ResetPathStopsIt) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(1);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->remainingDistance(), 0);
  RunSeconds(1.5f);
  const Vector3 p = Pos(a);
  RunSeconds(1);
  EXPECT_LT(FlatDistance(Pos(a), p), 1e-3);
  // It set out from x = -6 for x = 6; still being on the near half shows that it braked instead of
  // finishing the walk.
  EXPECT_LT(p.x, 0);
}

TEST_F(NavMeshAgentTest, WarpMovesItOntoTheMeshWithoutItsPath) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunSeconds(0.5f);
  // The point is 1 m above the floor and the agent must land on the floor. The flat distance does
  // not see height, so y is checked on its own.
  EXPECT_TRUE(a->Warp({3, 1, 3}));
  EXPECT_LT(FlatDistance(Pos(a), {3, 0, 3}), 1e-3);
  EXPECT_NEAR(Pos(a).y, 0, 0.05f);
  EXPECT_FALSE(a->hasPath());
  RunSeconds(0.5f);
  EXPECT_LT(FlatDistance(Pos(a), {3, 0, 3}), 1e-3);
  // Nowhere near the mesh: stays where it is.
  EXPECT_FALSE(a->Warp({100, 0, 100}));
  EXPECT_LT(FlatDistance(Pos(a), {3, 0, 3}), 1e-3);
}

TEST_F(NavMeshAgentTest, ADestinationFarFromTheMeshIsRefused) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0});
  EXPECT_FALSE(a->SetDestination({100, 0, 0}));
  EXPECT_FALSE(a->hasPath());
  // Opened after the first refusal, so the count covers only the NaN destination, which must give
  // exactly one warning.
  LogCapture log;
  EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

TEST_F(NavMeshAgentTest, MovedByHandItGoesOnFromThere) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, -5});
  ASSERT_TRUE(a->SetDestination({6, 0, -5}));
  RunSeconds(0.5f);
  // Written to the transform behind the agent's back. The agent has to take over the new place on
  // the next frame, not pull the object back; 0.3 m allows for the step it walks in that frame.
  a->transform().SetPosition({0, 0, 5});
  RunFrames(1);
  EXPECT_LT(FlatDistance(Pos(a), {0, 0, 5}), 0.3f);
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {6, 0, -5}) < 0.1f; }, 10));
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPath) {
  Floor(10, 10);
  Floor(10, 10, 20, 0);  // an island 5 m off
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({0, 0, 0});
  // The goal lies on the second floor, which no path reaches, yet the call succeeds: the agent
  // walks to the end of what it can reach.
  ASSERT_TRUE(a->SetDestination({17, 0, 0}));
  // Before it sets off the agent stands still too, so x > 4 is needed to tell the end of the walk
  // from its beginning.
  ASSERT_TRUE(RunUntil([&] { return !a->pathPending() && math::Magnitude(a->velocity()) < 0.01f && Pos(a).x > 4; }, 10));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_LT(Pos(a).x, 5);
}

TEST_F(NavMeshAgentTest, ManyAgentsAllFindRoomInTheCrowd) {
  Floor(40, 40);
  ASSERT_TRUE(Bake());
  std::vector<NavMeshAgent*> agents;
  // Fourteen to a row, 2.6 m apart. Agent 199 is in column 3 of row 14, at x = -10.2 and z = 18.4,
  // still on the floor that ends at 20.
  for (int i = 0; i < 200; ++i) agents.push_back(Agent({-18.0f + (i % 14) * 2.6f, 0, -18.0f + (i / 14) * 2.6f}));
  RunFrames(1);
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  // The first and the last walk down the free lanes between the columns.
  for (NavMeshAgent* a : {agents.front(), agents.back()}) {
    // 1.3 m is half the column spacing, which puts the goal in the middle of a lane. The z step
    // points inward: from -18 to -14 for the first, from 18.4 to 14.4 for the last.
    const Vector3 goal = Pos(a) + Vector3(1.3f, 0, Pos(a).z < 0 ? 4 : -4);
    ASSERT_TRUE(a->SetDestination(goal));
    ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), goal) < 0.2f; }, 10)) << a->gameObject().name;
  }
}

// A lower number means a more important agent. The pair 0 and 99 is run both ways round, so a
// result that hung on which agent was created first would fail one of them.
TEST_F(NavMeshAgentTest, TheLessImportantAgentStepsAsideMore) {
  const std::pair<int, int> cases[] = {{0, 99}, {99, 0}, {20, 70}};
  for (auto [priorityA, priorityB] : cases) {
    SCOPED_TRACE(::testing::Message() << priorityA << " meets " << priorityB);
    SetUp();
    Floor(20, 20);
    ASSERT_TRUE(Bake());
    // The lanes are 0.1 m apart, so the two do not meet exactly head-on.
    NavMeshAgent* a = Agent({-6, 0, 0.05f}, "A");
    NavMeshAgent* b = Agent({6, 0, -0.05f}, "B");
    a->avoidancePriority = priorityA;
    b->avoidancePriority = priorityB;
    ASSERT_TRUE(a->SetDestination({6, 0, 0.05f}));
    ASSERT_TRUE(b->SetDestination({-6, 0, -0.05f}));
    float asideA = 0, asideB = 0;
    for (int i = 0; i < 200; ++i) {
      world->Step(kStep);
      asideA = std::max(asideA, std::fabs(Pos(a).z));
      asideB = std::max(asideB, std::fabs(Pos(b).z));
      EXPECT_GE(FlatDistance(Pos(a), Pos(b)), 0.8f);  // they never walk into each other
    }
    // The less important one must swerve at least 0.2 m farther than the other; both still have to
    // be at their goals after the 200 steps.
    if (priorityA < priorityB) {
      EXPECT_LT(asideA + 0.2f, asideB);
    } else {
      EXPECT_LT(asideB + 0.2f, asideA);
    }
    EXPECT_LT(FlatDistance(Pos(a), {6, 0, 0.05f}), 0.1f);
    EXPECT_LT(FlatDistance(Pos(b), {-6, 0, -0.05f}), 0.1f);
    TearDown();
  }
}

TEST_F(NavMeshAgentTest, DestroyingAWalkingAgentTakesItOutOfTheCrowd) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({-6, 0, 0}, "A");
  NavMeshAgent* b = Agent({6, 0, 0}, "B");
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
  RunSeconds(1);
  // The object goes at the end of the frame, after which a points at nothing and must not be used.
  world->Destroy(&a->gameObject());
  RunFrames(1);
  // B walks straight through where A was.
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(b), {-6, 0, 0}) < 0.1f; }, 10));
}

TEST_F(NavMeshAgentTest, CarriesItsBodyAlong) {
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic body" : "dynamic body");
    SetUp();
    WallLevel();
    // The collider and the body join an object that already has its agent, so the agent must cope
    // with a body that turns up later.
    NavMeshAgent* a = Agent({-4, 0, 0});
    auto* capsule = a->gameObject().AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->radius = 0.3f;
    auto* body = a->gameObject().AddComponent<Rigidbody>();
    body->isKinematic = kinematic;
    // Keeps physics from tipping the dynamic capsule over.
    body->constraints = RigidbodyConstraints::FreezeRotation;
    ASSERT_TRUE(a->SetDestination({4, 0, 0}));
    bool crossed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          crossed = crossed || InWall(Pos(a));
          return FlatDistance(Pos(a), {4, 0, 0}) < 0.1f;
        },
        20))
        << "stuck at " << Pos(a).x << ", " << Pos(a).z;
    EXPECT_FALSE(crossed);
    RunSeconds(0.5f);  // the body settles where the agent stands
    // The body holds its own position, apart from the transform that Pos reads; both must end at
    // the goal.
    EXPECT_LT(FlatDistance(body->position(), {4, 0, 0}), 0.15f);
    TearDown();
  }
}

TEST_F(NavMeshAgentTest, SettingsAreCopiedWithTheObject) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent({0, 0, 0});
  a->speed = 7;
  a->angularSpeed = 2000;
  a->avoidancePriority = 12;
  a->stoppingDistance = 0.3f;
  a->updateRotation = false;
  GameObject* copy = world->Instantiate(a->gameObject());
  auto* b = copy->GetComponent<NavMeshAgent>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->speed, 7);
  EXPECT_EQ(b->angularSpeed, 2000);
  EXPECT_EQ(b->avoidancePriority, 12);
  EXPECT_EQ(b->stoppingDistance, 0.3f);
  EXPECT_FALSE(b->updateRotation);
  // The copy is on the mesh as soon as it exists, without a frame run in between.
  EXPECT_TRUE(b->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, PeopleMeetingInANarrowAisleSqueezePast) {
  // An aisle a little wider than one person: face to face, neither can step aside.
  Floor(20, 20);
  // The walls' inner faces are at z = 0.65 and -0.65, an aisle of 1.3 m. Two agents of radius 0.4
  // need 1.6 m side by side, so they can only pass by squeezing.
  Wall("North", {0, 0, 1.15f}, 10, 1);
  Wall("South", {0, 0, -1.15f}, 10, 1);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshAgent* east = Agent({-6, 0, 0}, "East");
  NavMeshAgent* west = Agent({6, 0, 0}, "West");
  for (NavMeshAgent* a : {east, west}) a->radius = 0.4f;
  RunFrames(2);
  ASSERT_TRUE(east->SetDestination({7, 0, 0}));
  ASSERT_TRUE(west->SetDestination({-7, 0, 0}));
  // Both have to be at their ends at the same moment; if they block each other in the aisle the 30
  // seconds run out.
  EXPECT_TRUE(RunUntil([&] { return FlatDistance(Pos(east), {7, 0, 0}) < 0.3f && FlatDistance(Pos(west), {-7, 0, 0}) < 0.3f; }, 30))
      << "east at " << Pos(east).x << ", west at " << Pos(west).x;
}

}  // namespace
}  // namespace bistro::testing
