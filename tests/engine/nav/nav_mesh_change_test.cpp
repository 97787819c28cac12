// The mesh follows what appears and disappears on the level after the bake.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_path.h"
#include "nav_level.h"

namespace bistro::testing {
namespace {

// A 20 x 20 m floor; the way from kFrom to kTo crosses x = 0, where a wall may
// stand: 1 m thick, from z = -7 to z = 7, so the way round passes its ends.
class NavMeshChangeTest : public NavFixture {
 protected:
  static constexpr Vector3 kFrom{-6, 0, 0};
  static constexpr Vector3 kTo{6, 0, 0};

  // The box stands on the floor, from y = 0 to 2. The parent decides whether the wall counts at
  // all: under an object outside the level the mesh ignores it.
  BoxCollider* CrossWall(GameObject* parent = nullptr) { return Box("Wall", {0, 1, 0}, {1, 2, 14}, parent); }

  // The walk from kFrom to kTo; fails the test when there is none.
  NavPath Walk() {
    NavPath path;
    // EXPECT, as ASSERT cannot be used in a function that returns a value. A path left empty is
    // neither Straight nor Round, so the caller's check for either fails too.
    EXPECT_TRUE(nav().FindPath(kFrom, kTo, path));
    return path;
  }
  static float Length(const NavPath& p) {
    // A path with fewer than two corners has length 0.
    float sum = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) sum += math::Distance(p.corners[i - 1], p.corners[i]);
    return sum;
  }
  // Straight across: the floor is open at x = 0.
  static bool Straight(const NavPath& p) { return p.corners.size() == 2 && Length(p) < 12.2f; }
  // Round the wall: each leg crossing x = 0 passes beyond the wall's ends (z = +-7).
  static bool Round(const NavPath& p) {
    // The shortest way past an end is two legs of sqrt(36 + 49) = 9.2 m, 18.4 m in all, so
    // anything under 18 m has cut through.
    if (p.corners.size() < 3 || Length(p) < 18) return false;
    for (size_t i = 1; i < p.corners.size(); ++i) {
      const Vector3& a = p.corners[i - 1];
      const Vector3& b = p.corners[i];
      // Both ends on one side, with x = 0 counted as the right side. Skipping these legs also
      // keeps the division below from having a zero divisor.
      if ((a.x < 0) == (b.x < 0)) continue;
      // The share of the leg walked when it meets x = 0. From (-2, 6) to (2, 8) in x and z, t is
      // -2 / -4 = 0.5 and z there is 7, which just clears the wall's end.
      const float t = a.x / (a.x - b.x);
      if (std::fabs(a.z + t * (b.z - a.z)) < 7) return false;
    }
    return true;
  }
  // How far the mesh point nearest to `at` is from it, on the floor.
  float Clearance(const Vector3& at) {
    // Searches 4 m around the point, so open floor gives about 0 and a covered point the way out
    // to the nearest edge.
    NavMeshHit hit;
    EXPECT_TRUE(nav().SamplePosition(at, 4, hit));
    return FlatDistance(hit.position, at);
  }
  // Read from the settings, so the expected clearances follow the radius the mesh is baked with.
  float r() { return nav().settings.agentRadius; }
};

// Each way of hiding the wall goes through the same round: hidden at the bake, shown, hidden
// again. The mesh has to follow with no second bake.
TEST_F(NavMeshChangeTest, AWallBlocksOnlyWhileItIsShown) {
  struct Case {
    const char* name;
    std::function<void(BoxCollider&)> hide, show;
  };
  const Case cases[] = {
      {"its object switched off", [](BoxCollider& w) { w.gameObject().SetActive(false); },
       [](BoxCollider& w) { w.gameObject().SetActive(true); }},
      {"its parent switched off", [](BoxCollider& w) { w.transform().parent()->gameObject().SetActive(false); },
       [](BoxCollider& w) { w.transform().parent()->gameObject().SetActive(true); }},
      {"the collider disabled", [](BoxCollider& w) { w.SetEnabled(false); },
       [](BoxCollider& w) { w.SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Floor(20, 20);
    // The wall gets a parent of its own so that the second case can switch that off without
    // switching off the level and its floor.
    GameObject* station = world->CreateGameObject("Station", &level->transform());
    BoxCollider* wall = CrossWall(station);
    c.hide(*wall);
    ASSERT_TRUE(Bake()) << nav().lastError();
    EXPECT_TRUE(Straight(Walk())) << "hidden at the bake, yet it blocks";

    c.show(*wall);
    // The mesh is brought up to date when a frame runs, not inside SetActive, so every change
    // needs a frame before it is checked.
    RunFrames(1);
    EXPECT_TRUE(Round(Walk())) << "shown, yet not blocking after a frame";
    // Half the wall's thickness plus the agent radius; 0.1 m is left for the coarseness of the
    // mesh.
    EXPECT_GE(Clearance({0, 0, 3}), 0.5f + r() - 0.1f);

    c.hide(*wall);
    RunFrames(1);
    EXPECT_TRUE(Straight(Walk())) << "hidden again, yet it still blocks";
    EXPECT_LT(Clearance({0, 0, 3}), 0.05f);
    // Shows that the tiles were rebuilt in place.
    EXPECT_GT(nav().tileRebuildCount(), 0);
    TearDown();
  }
}

TEST_F(NavMeshChangeTest, AWallShownAtTheBakeStopsBlockingWhenHiddenOrDestroyed) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    SetUp();
    Floor(20, 20);
    BoxCollider* wall = CrossWall();
    ASSERT_TRUE(Bake()) << nav().lastError();
    EXPECT_TRUE(Round(Walk()));
    if (destroy)
      world->Destroy(&wall->gameObject());  // gone at the end of the frame
    else
      wall->gameObject().SetActive(false);
    // Destroy works only when the first frame ends, so it is the second frame that sees the wall
    // gone.
    RunFrames(destroy ? 2 : 1);
    EXPECT_TRUE(Straight(Walk()));
    TearDown();
  }
}

TEST_F(NavMeshChangeTest, SwappingOneFormForAnotherInOneFrameLeavesTheShownOneBlocking) {
  Floor(20, 20);
  GameObject* forms = world->CreateGameObject("Forms", &level->transform());
  BoxCollider* small = Box("Form0", {0, 1, 0}, {1, 2, 1}, forms);
  BoxCollider* big = CrossWall(forms);
  big->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  // The small form blocks the direct line, but the way round it is far too short to count as
  // Round.
  EXPECT_FALSE(Round(Walk()));
  EXPECT_GE(Clearance({0, 0, 0}), 0.5f + r() - 0.1f);

  // One is hidden and the other shown with no frame in between, so a single update has to handle
  // both changes over the same ground.
  small->gameObject().SetActive(false);
  big->gameObject().SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(Round(Walk()));

  big->gameObject().SetActive(false);
  small->gameObject().SetActive(true);
  RunFrames(1);
  EXPECT_FALSE(Round(Walk()));
  // At z = 3 only the big form covers the floor, and at the centre the small one does. Together
  // the two checks show which form the mesh has.
  EXPECT_LT(Clearance({0, 0, 3}), 0.05f);
  EXPECT_GE(Clearance({0, 0, 0}), 0.5f + r() - 0.1f);
}

TEST_F(NavMeshChangeTest, AWallPoppingInWithAScaleTweenEndsUpBlockingAtItsFullSize) {
  Floor(20, 20);
  BoxCollider* wall = CrossWall();
  wall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();

  // As an unlock shows its station: switched on at scale 0, then grown well past 1 and back over half a second.
  wall->gameObject().SetActive(true);
  // Set after switching on but before a frame runs, so the mesh never sees the wall at full size
  // here.
  wall->transform().SetLocalScale(math::kZero);
  RunFrames(1);
  EXPECT_TRUE(Straight(Walk())) << "at scale 0 it blocks nothing";
  const int frames = 15;
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / frames;
    // Rises to 1.4 at t = 0.6, then falls back to 1. Frame 9 has t = 0.6 and scale 1.4, frame 15
    // has t = 1 and scale 1.
    const float s = t < 0.6f ? 1.4f * t / 0.6f : 1.4f - 0.4f * (t - 0.6f) / 0.4f;
    wall->transform().SetLocalScale(Vector3(s));
    RunFrames(1);
    // At frame 8 the scale is 1.4 * 0.533 / 0.6 = 1.24, so the wall must be blocking already. Its
    // exact size is left to the checks at the end, since it is still changing.
    if (i == 8) {
      EXPECT_FALSE(Straight(Walk())) << "growing, yet not blocking";
    }
  }
  RunFrames(1);
  EXPECT_TRUE(Round(Walk()));
  // The size it ended at, not the overshoot: the floor beside it stays open.
  const float side = Clearance({0, 0, 3});
  EXPECT_GE(side, 0.5f + r() - 0.1f);
  EXPECT_LE(side, 0.5f + r() + 0.1f);
  // At the overshoot the wall reached z = 9.8 and covered this point; at full size it ends at z =
  // 7 and the point is open. A cut left over from the peak would show here.
  EXPECT_LT(Clearance({0, 0, 7.5f + r() + 0.3f}), 0.05f);

  // Once it has settled it is no longer looked at.
  RunSeconds(1.5f);
  const int rebuilt = nav().tileRebuildCount();
  RunSeconds(1);
  // An unchanged count over a second means that a wall at rest costs no more rebuilds.
  EXPECT_EQ(nav().tileRebuildCount(), rebuilt);
}

TEST_F(NavMeshChangeTest, AWallMadeUnderTheLevelAfterTheBakeBlocks) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
  };
  // The lambdas reach world and level through the test object, so they use whatever the latest
  // SetUp left there, not what existed when the table was made.
  const Case cases[] = {
      {"copied under the level", [&](GameObject& t) { world->Instantiate(t, &level->transform()); }},
      {"copied, then moved under the level",
       [&](GameObject& t) { world->Instantiate(t)->transform().SetParent(&level->transform()); }},
      {"made there, collider added and set up",
       [&](GameObject&) {
         GameObject* g = world->CreateGameObject("Built", &level->transform());
         g->transform().SetPosition({0, 1, 0});
         auto* box = g->AddComponent<BoxCollider>();
         box->size = {1, 2, 14};
         box->navStatic = true;  // after it was enabled, in the same frame
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Floor(20, 20);
    // The template carries a complete nav-static wall at the crossing, yet must not block by
    // itself; the Straight check after the bake makes sure of that.
    GameObject* prefab = world->CreateTemplate("WallPrefab");
    prefab->transform().SetPosition({0, 1, 0});
    auto* box = prefab->AddComponent<BoxCollider>();
    box->size = {1, 2, 14};
    box->navStatic = true;
    ASSERT_TRUE(Bake()) << nav().lastError();
    EXPECT_TRUE(Straight(Walk()));
    c.make(*prefab);
    RunFrames(1);
    EXPECT_TRUE(Round(Walk()));
    TearDown();
  }
}

// Three walls that differ from a blocking one in a single respect each: outside the level, not
// nav-static, or a trigger.
TEST_F(NavMeshChangeTest, CollidersOutsideTheLevelOrNotNavStaticAreIgnored) {
  Floor(20, 20);
  GameObject* elsewhere = world->CreateGameObject("Elsewhere");
  BoxCollider* outside = CrossWall(elsewhere);
  outside->gameObject().SetActive(false);
  BoxCollider* decor = CrossWall();
  decor->navStatic = false;
  decor->gameObject().SetActive(false);
  BoxCollider* zone = CrossWall();
  zone->isTrigger = true;
  zone->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();

  for (BoxCollider* b : {outside, decor, zone}) b->gameObject().SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(Straight(Walk()));
  for (BoxCollider* b : {outside, decor, zone}) b->gameObject().SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(Straight(Walk()));
  // Stronger than an unchanged path: showing and hiding these must not cause a rebuild at all.
  EXPECT_EQ(nav().tileRebuildCount(), 0);
}

// The baked grid has to cover hidden colliders too, sideways for the wing and upward for the
// stage. Otherwise there would be no room for them when they are shown later.
TEST_F(NavMeshChangeTest, WhatIsHiddenAtTheBakeStillFitsTheGrid) {
  Floor(10, 10);  // x in [-5, 5]
  BoxCollider* wing = Box("Wing", {10, -0.5f, 0}, {10, 1, 10});  // x in [5, 15]
  BoxCollider* stage = Box("Stage", {0, 1.5f, 0}, {4, 3, 4});     // its top 3 m up
  wing->gameObject().SetActive(false);
  stage->gameObject().SetActive(false);
  nav().settings.oneFloor = false;  // the stage's top is floor here
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshHit hit;
  // The visible floor ends at x = 5, well outside the 2 m searched around x = 12.
  EXPECT_FALSE(nav().SamplePosition({12, 0, 0}, 2, hit));

  wing->gameObject().SetActive(true);
  stage->gameObject().SetActive(true);
  RunFrames(1);
  ASSERT_TRUE(nav().SamplePosition({12, 0, 0}, 2, hit));
  EXPECT_LT(FlatDistance(hit.position, {12, 0, 0}), 0.05f);
  ASSERT_TRUE(nav().SamplePosition({0, 3, 0}, 0.5f, hit));
  EXPECT_NEAR(hit.position.y, 3, 0.15f);
  NavPath path;
  // Leads past the stage and over the seam at x = 5. A complete path means the wing is joined to
  // the old floor, not merely present.
  ASSERT_TRUE(nav().FindPath({-3, 0, -4}, {12, 0, 0}, path));
  EXPECT_TRUE(path.complete);
}

class NavMeshChangeObstacleTest : public NavMeshChangeTest {
 protected:
  // The crate has no collider and stands outside the level. It affects the mesh only through its
  // obstacle component, by carving.
  NavMeshObstacle* Crate(const Vector3& at, const Vector3& size) {
    GameObject* g = world->CreateGameObject("Crate");
    g->transform().SetPosition(at);
    auto* o = g->AddComponent<NavMeshObstacle>();
    o->size = size;
    o->carve = true;
    return o;
  }
};

TEST_F(NavMeshChangeObstacleTest, CarvedObstaclesStillCutAfterTheirTilesAreRebuilt) {
  Floor(20, 20);
  BoxCollider* wall = CrossWall();
  wall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshObstacle* crate = Crate({-3, 0.5f, 0}, {1, 1, 1});  // in the same tiles as the wall
  RunFrames(1);
  ASSERT_GE(Clearance({-3, 0, 0}), 0.5f + r() - 0.15f);

  // Each switch rebuilds the tiles they share, and the crate's cut has to be there again every
  // time, whether the wall is coming or going.
  for (bool shown : {true, false, true}) {
    SCOPED_TRACE(shown ? "wall shown" : "wall hidden");
    wall->gameObject().SetActive(shown);
    RunFrames(1);
    // Straight is no use here: the crate stands on the direct line, so the path bends even when
    // the wall is hidden.
    EXPECT_EQ(Round(Walk()), shown);
    EXPECT_GE(Clearance({-3, 0, 0}), 0.5f + r() - 0.15f) << "the crate's cut is gone";
  }
  // And lifting it still opens the floor it cut.
  crate->SetEnabled(false);
  RunFrames(1);
  EXPECT_LT(Clearance({-3, 0, 0}), 0.05f);
  crate->SetEnabled(true);
  RunFrames(1);
  EXPECT_GE(Clearance({-3, 0, 0}), 0.5f + r() - 0.15f);
}

TEST_F(NavMeshChangeTest, AnAgentCoveredByANewWallIsMovedOutAndWalksOn) {
  Floor(20, 20);
  BoxCollider* wall = CrossWall();
  wall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  // Inside the strip from x = -0.5 to 0.5 that the wall will cover, but on open floor for now.
  NavMeshAgent* a = Agent({0.1f, 0, 2});
  a->radius = 0.4f;
  RunFrames(2);
  ASSERT_TRUE(a->isOnNavMesh());

  wall->gameObject().SetActive(true);
  // The mesh has changed after one frame; the second gives the agent time to be put back on it.
  RunFrames(2);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_GE(std::fabs(Pos(a).x), 0.5f + r() - 0.1f) << "still inside the wall";
  // Out of the wall, but only to its side: a jump to some far part of the mesh would fail.
  EXPECT_LT(std::fabs(Pos(a).x), 2) << "moved far off";
  ASSERT_TRUE(a->SetDestination({-6, 0, 2}));
  EXPECT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {-6, 0, 2}) < 0.2f; }, 10))
      << "stuck at " << Pos(a).x << ", " << Pos(a).z;
}

TEST_F(NavMeshChangeTest, AnAgentCoveredByALowCounterGoesToTheFloorBesideItNotOntoItsTop) {
  // A station's body: knee-high and wide enough that its top, shrunk by the agent's
  // radius, would still be a strip to stand on.
  Floor(20, 20);
  // Covers x from -0.8 to 0.8 and y from 0 to 0.7, so the agent at x = 0.1 ends up under it.
  BoxCollider* counter = Box("Counter", {0, 0.35f, 0}, {1.6f, 0.7f, 6});
  counter->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshAgent* a = Agent({0.1f, 0, 1});
  RunFrames(2);
  ASSERT_TRUE(a->isOnNavMesh());
  NavMeshHit hit;
  counter->gameObject().SetActive(true);
  RunFrames(2);
  // The search reaches 0.3 m down from the top, to y = 0.4, so the floor below cannot be what it
  // finds.
  EXPECT_FALSE(nav().SamplePosition({0, 0.7f, 1}, 0.3f, hit)) << "the counter's top is walkable";
  EXPECT_NEAR(Pos(a).y, 0, 0.15f) << "on the counter";
  EXPECT_GE(std::fabs(Pos(a).x), 0.8f + r() - 0.1f) << "still inside the counter";
  ASSERT_TRUE(a->SetDestination({-6, 0, 1}));
  EXPECT_TRUE(RunUntil([&] { return FlatDistance(Pos(a), {-6, 0, 1}) < 0.2f; }, 10))
      << "stuck at " << Pos(a).x << ", " << Pos(a).z;
}

TEST_F(NavMeshChangeTest, AWalkingAgentGoesRoundAWallThatAppearsInItsWay) {
  Floor(20, 20);
  BoxCollider* wall = CrossWall();
  wall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshAgent* a = Agent(kFrom);
  a->radius = 0.4f;
  ASSERT_TRUE(a->SetDestination(kTo));
  RunSeconds(0.5f);
  // The agent must still be short of the wall, or the rest would prove nothing.
  ASSERT_LT(Pos(a).x, -2) << "too fast for the test";

  // The destination is not set again. The agent has to notice by itself that its path is blocked
  // and find the way round.
  wall->gameObject().SetActive(true);
  bool crossedTheWall = false;
  EXPECT_TRUE(RunUntil(
      [&] {
        crossedTheWall = crossedTheWall || (std::fabs(Pos(a).x) < 0.5f && std::fabs(Pos(a).z) < 7);
        return FlatDistance(Pos(a), kTo) < 0.2f;
      },
      20))
      << "stuck at " << Pos(a).x << ", " << Pos(a).z;
  EXPECT_FALSE(crossedTheWall);
}

TEST_F(NavMeshChangeTest, ALevelTakenAwayIsNotRebuilt) {
  Floor(20, 20);
  CrossWall();
  ASSERT_TRUE(Bake()) << nav().lastError();
  world->DestroyImmediate(level);
  // The fixture's pointer would otherwise be left pointing at the destroyed level.
  level = nullptr;
  RunFrames(2);
  // The wall and floor vanish with their level, but that must not count as a change to rebuild
  // for.
  EXPECT_EQ(nav().tileRebuildCount(), 0);
  EXPECT_TRUE(nav().isBaked());  // the last mesh stays until the next bake
}

TEST_F(NavMeshChangeTest, ANewBakeFollowsOnlyTheNewLevel) {
  Floor(20, 20);
  BoxCollider* oldWall = CrossWall();
  oldWall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  GameObject* first = level;
  // Floor, CrossWall and Bake work on whatever level points at, so from here on they build the
  // second one. The first stays in the world, now unwatched.
  level = world->CreateGameObject("Level2");
  Floor(20, 20);
  BoxCollider* newWall = CrossWall();
  newWall->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();

  // A wall of the first level stands in the way, but the mesh belongs to the second and must not
  // react.
  oldWall->gameObject().SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(Straight(Walk()));
  newWall->gameObject().SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(Round(Walk()));
  // Destroying the first level must not disturb the mesh either; the new wall goes on blocking.
  world->DestroyImmediate(first);
  RunFrames(1);
  EXPECT_TRUE(Round(Walk()));
}

}  // namespace
}  // namespace bistro::testing
