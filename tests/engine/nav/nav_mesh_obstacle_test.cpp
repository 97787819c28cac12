/*
 * Checks how obstacles act on walking agents and on the mesh. A carving obstacle cuts a hole into
 * the mesh, so several tests sample a point inside it and expect an answer some way off. Whether
 * it carves or not, an obstacle across a corridor must hold an agent back until it is switched off
 * or destroyed. Changes to an obstacle are picked up as the world runs, hence the single frame
 * between a change and the sample that looks for it.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <gtest/gtest.h>

#include "nav_level.h"

namespace bistro::testing {
namespace {

// Supplies the corridor and a maker of obstacles. The obstacles are created outside the level
// root, so they are not part of the geometry that is baked.
class NavMeshObstacleTest : public NavFixture {
 protected:
  // A corridor along x, 2.4 m wide (z in [-1.2, 1.2]), walled on both sides.
  void Corridor() {
    Floor(24, 6);
    Wall("North", {0, 0, 2}, 24, 1.6f);
    Wall("South", {0, 0, -2}, 24, 1.6f);
    ASSERT_TRUE(Bake()) << nav().lastError();
  }
  NavMeshObstacle* Obstacle(const Vector3& at, const Vector3& size, bool carve) {
    GameObject* g = world->CreateGameObject("Crate");
    g->transform().SetPosition(at);
    auto* o = g->AddComponent<NavMeshObstacle>();
    o->size = size;
    o->carve = carve;
    return o;
  }
};

TEST_F(NavMeshObstacleTest, AnObstacleAcrossTheCorridorHoldsTheAgentUntilSwitchedOff) {
  for (bool carve : {true, false}) {
    SCOPED_TRACE(carve ? "carving" : "not carving");
    SetUp();
    Corridor();
    // At 3 m the crate is wider than the 2.4 m corridor, so there is no way past it on either
    // side.
    NavMeshObstacle* crate = Obstacle({0, 1, 0}, {0.6f, 2, 3}, carve);
    NavMeshAgent* a = Agent({-8, 0, 0});
    a->radius = 0.4f;
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    float farthest = -100;
    for (int i = 0; i < 8 * 30; ++i) {
      world->Step(kStep);
      farthest = std::max(farthest, Pos(a).x);
    }
    // The crate's near face is at x = -0.3. The agent's centre must stay before it, yet come
    // closer than x = -3.
    EXPECT_LT(farthest, -0.3f) << "walked into the obstacle";
    EXPECT_GT(Pos(a).x, -3) << "did not come up to the obstacle";
    EXPECT_LT(math::Magnitude(a->velocity()), 0.3f);
    // Only a cut splits the mesh in two and leaves the path partial, so the status is checked for
    // that case alone.
    if (carve) {
      EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    }

    // The destination is not given again: the agent must go on by itself once the way is open.
    crate->SetEnabled(false);
    ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {8, 0, 0}) < 0.1f; }, 10))
        << "stuck at " << Pos(a).x << ", " << Pos(a).z;
    TearDown();
  }
}

TEST_F(NavMeshObstacleTest, AgentsWalkAroundACarvedObstacleThatLeavesRoom) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshObstacle* crate = Obstacle({0, 0.5f, 0}, {1, 1, 6}, true);
  // The turn makes the 1 x 6 footprint 6 m long in x and 1 m in z, hence the limits of 3 and 0.5
  // in the crossing check below.
  crate->transform().SetEulerAngles({0, 90, 0});  // turned: now long along x
  RunFrames(1);
  NavMeshHit hit;
  // Unturned, the crate would end at x = 0.5 and this point would be free, so a sample pushed
  // aside in z proves that the turn was used.
  ASSERT_TRUE(nav().SamplePosition({2, 0, 0}, 4, hit));
  EXPECT_GE(std::fabs(hit.position.z), 0.5f + nav().settings.agentRadius - 0.15f);
  NavMeshAgent* a = Agent({0, 0, -5});
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  bool crossed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        crossed = crossed || (std::fabs(Pos(a).x) <= 3 && std::fabs(Pos(a).z) <= 0.5f);
        return FlatDistance(Pos(a), {0, 0, 5}) < 0.1f;
      },
      20));
  EXPECT_FALSE(crossed);
}

TEST_F(NavMeshObstacleTest, TheCutFollowsTheObjectsTurn) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshObstacle* crate = Obstacle({0, 0.5f, 0}, {0.4f, 1, 8}, true);
  crate->transform().SetEulerAngles({0, 30, 0});  // long side along (sin 30, 0, cos 30)
  RunFrames(1);
  NavMeshHit hit;
  // The point lies 3 m along the long side, at 3 * sin 30 = 1.5 and 3 * cos 30 = 2.6, within the
  // half length of 4. If the turn were applied the wrong way round, the mirrored point would be
  // the cut one.
  ASSERT_TRUE(nav().SamplePosition({1.5f, 0, 2.6f}, 4, hit));  // on the long side
  EXPECT_GT(FlatDistance(hit.position, {1.5f, 0, 2.6f}), 0.3f);
  ASSERT_TRUE(nav().SamplePosition({-1.5f, 0, 2.6f}, 4, hit));  // its mirror image is free
  EXPECT_LT(FlatDistance(hit.position, {-1.5f, 0, 2.6f}), 0.01f);
}

TEST_F(NavMeshObstacleTest, MovingAnObstacleMovesTheCut) {
  Floor(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshObstacle* crate = Obstacle({-4, 0.5f, 0}, {2, 1, 2}, true);
  RunFrames(1);
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition({-4, 0, 0}, 4, hit));
  // The crate's half size is 1 m, so the nearest mesh left must be further away than that.
  EXPECT_GT(FlatDistance(hit.position, {-4, 0, 0}), 1);
  crate->transform().SetPosition({4, 0.5f, 0});
  RunFrames(1);
  // A hit within 1 cm means that the old hole is closed; a cut left behind would push the sample
  // more than 1 m away.
  ASSERT_TRUE(nav().SamplePosition({-4, 0, 0}, 4, hit));
  EXPECT_LT(FlatDistance(hit.position, {-4, 0, 0}), 0.01f);
  ASSERT_TRUE(nav().SamplePosition({4, 0, 0}, 4, hit));
  EXPECT_GT(FlatDistance(hit.position, {4, 0, 0}), 1);
}

TEST_F(NavMeshObstacleTest, AnObstacleMadeBeforeTheBakeIsCutIntoIt) {
  Floor(20, 20);
  // There is no mesh to cut yet, so the obstacle has to be applied to the one baked afterwards.
  Obstacle({0, 0.5f, 0}, {2, 1, 2}, true);
  ASSERT_TRUE(Bake());
  RunFrames(1);
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition({0, 0, 0}, 4, hit));
  EXPECT_GT(FlatDistance(hit.position, {0, 0, 0}), 1);
}

TEST_F(NavMeshObstacleTest, DestroyingAnObstacleOpensTheWay) {
  Corridor();
  NavMeshObstacle* crate = Obstacle({0, 1, 0}, {0.6f, 2, 3}, true);
  // One obstacle carves and the other does not. Either one left behind would still block the
  // corridor, so the final walk proves that both are gone.
  NavMeshObstacle* post = Obstacle({4, 1, 0}, {0.6f, 2, 3}, false);
  NavMeshAgent* a = Agent({-8, 0, 0});
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  RunSeconds(4);
  EXPECT_LT(Pos(a).x, 0);
  world->Destroy(&crate->gameObject());
  world->Destroy(&post->gameObject());
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {8, 0, 0}) < 0.1f; }, 10));
}

}  // namespace
}  // namespace bistro::testing
