/*
 * Bakes small levels and asks the mesh for its nearest point, to check which colliders become
 * floor, which are cut out and which are left out. Each test fills the fixture's level, calls Bake
 * and then samples points or reads the error. A failed bake returns false, stores a message naming
 * the level and logs it, and leaves an earlier mesh in use. Clear is what drops a mesh.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"

#include "engine/core/log.h"
#include "nav_level.h"

namespace bistro::testing {
namespace {

using NavMeshTest = NavFixture;

TEST_F(NavMeshTest, BakesTheTopOfTheFloor) {
  Floor(10, 10);
  ASSERT_TRUE(Bake()) << nav().lastError();
  EXPECT_TRUE(nav().isBaked());
  EXPECT_EQ(nav().levelName(), "TestLevel");
  EXPECT_GT(nav().polygonCount(), 0);
  NavMeshHit hit;
  // Asked from half a metre up: the answer keeps x and z and comes down to the floor.
  ASSERT_TRUE(nav().SamplePosition({1, 0.5f, 2}, 4, hit));
  EXPECT_NEAR(hit.position.x, 1, 1e-3);
  EXPECT_NEAR(hit.position.y, 0, 0.05);  // the grid is aligned on the floor
  EXPECT_NEAR(hit.position.z, 2, 1e-3);
}

// One query and its answer; expected is not read when found is false.
struct SampleCase {
  const char* name;
  Vector3 point;
  float maxDistance;
  bool found;
  Vector3 expected;  // when found
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinRange) {
  Floor(10, 10);  // x and z in [-5, 5]; the walkable part stops an agent radius short of the edges
  ASSERT_TRUE(Bake()) << nav().lastError();
  // Beside the floor the nearest point is this edge, not x = 5. From x = 8 it is 3 m plus the
  // radius away, so a range of 4 reaches it and a range of 2 does not.
  const float edge = 5 - nav().settings.agentRadius;
  const SampleCase cases[] = {
      {"on the floor", {1, 0, -1}, 4, true, {1, 0, -1}},
      {"above the floor", {0, 3, 0}, 4, true, {0, 0, 0}},
      {"beside the floor, in range", {8, 0, 0}, 4, true, {edge, 0, 0}},
      {"beside the floor, out of range", {8, 0, 0}, 2, false, {}},
      {"far away", {30, 0, 30}, 4, false, {}},
      {"below, in range", {-2, -3, 0}, 4, true, {-2, 0, 0}},
      {"zero range", {0, 0, 0}, 0, false, {}},
      {"range not a number", {0, 0, 0}, NAN, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(nav().SamplePosition(c.point, c.maxDistance, hit), c.found);
    // The flag in the result has to agree with the return value, on failure too.
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    // Sideways the tolerance is wider than in height, as the edge of the mesh is only as exact as
    // its grid.
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.2f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.05f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.2f);
    EXPECT_NEAR(hit.distance, math::Distance(c.point, hit.position), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
  }
}

TEST_F(NavMeshTest, SamplePositionFailsWithoutAMesh) {
  NavMeshHit hit;
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 4, hit));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, WallsAndPillarsAreCutOutOfTheFloor) {
  Floor(20, 20);
  Wall("Wall", {-4, 0, 0}, 1, 6);
  auto* pillar = world->CreateGameObject("Pillar", &level->transform());
  pillar->transform().SetPosition({4, 1, 0});
  auto* capsule = pillar->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  capsule->navStatic = true;
  ASSERT_TRUE(Bake()) << nav().lastError();
  // The nearest floor to the middle of each is at least its half width plus the agent radius away.
  const float r = nav().settings.agentRadius;
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition({-4, 0, 0}, 4, hit));
  // The wall is 1 m thick, so its half is 0.5. Height is checked as well, because a point on top
  // of the wall would be a wrong answer.
  EXPECT_GE(std::fabs(hit.position.x + 4), 0.5f + r - 0.1f);
  EXPECT_NEAR(hit.position.y, 0, 0.05f);
  ASSERT_TRUE(nav().SamplePosition({4, 0, 0}, 4, hit));
  EXPECT_GE(FlatDistance(hit.position, {4, 0, 0}), 0.5f + r - 0.1f);
  EXPECT_NEAR(hit.position.y, 0, 0.05f);
}

TEST_F(NavMeshTest, AnInactiveFloorIsNotWalkedOn) {
  Floor(10, 10);
  // Switched off before the bake, so the second floor, around x = 20, must leave no mesh behind.
  Floor(10, 10, 20, 0)->gameObject().SetActive(false);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshHit hit;
  EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 1, hit));
  EXPECT_FALSE(nav().SamplePosition({20, 0, 0}, 1, hit));
}

TEST_F(NavMeshTest, ALevelWithoutFloorFailsNamingTheLevel) {
  struct Case {
    const char* name;
    std::function<void()> build;
    const char* error;
  };
  const Case cases[] = {
      {"no colliders", [] {}, "level Level3: nothing to walk on: no nav-static floor collider"},
      {"a floor not marked nav-static", [&] { Floor(10, 10)->navStatic = false; },
       "level Level3: nothing to walk on: no nav-static floor collider"},
      {"a trigger volume", [&] { Floor(10, 10)->isTrigger = true; },
       "level Level3: nothing to walk on: no nav-static floor collider"},
      {"a floor too small to stand on", [&] { Floor(0.5f, 0.5f); }, "level Level3: nothing to walk on: the 1 nav-static"},
      {"only an inactive floor", [&] { Floor(10, 10)->gameObject().SetActive(false); },
       "level Level3: nothing to walk on: every one of its 1 nav-static colliders is inactive or disabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loops over a copy of the child list, because destroying a child changes the list itself.
    for (Transform* child : std::vector<Transform*>(level->transform().children()))
      world->DestroyImmediate(&child->gameObject());
    c.build();
    LogCapture log;
    EXPECT_FALSE(nav().Bake(*level, "Level3"));
    // rfind with position 0 matches only at the start, so the table can give just the beginning of
    // a longer message.
    EXPECT_EQ(nav().lastError().rfind(c.error, 0), 0u) << nav().lastError();
    EXPECT_TRUE(log.Contains(nav().lastError()));
    EXPECT_FALSE(nav().isBaked());
  }
}

TEST_F(NavMeshTest, AFailedBakeKeepsTheMeshItHad) {
  Floor(10, 10);
  ASSERT_TRUE(Bake());
  GameObject* other = world->CreateGameObject("Empty");
  LogCapture log;
  // The level has no colliders at all, so the bake fails. Name and mesh must both remain those of
  // the earlier bake.
  EXPECT_FALSE(nav().Bake(*other, "Level9"));
  EXPECT_TRUE(nav().isBaked());
  EXPECT_EQ(nav().levelName(), "TestLevel");
  NavMeshHit hit;
  EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 1, hit));
}

TEST_F(NavMeshTest, AnOversizedLevelIsRefusedWithAnError) {
  // 5000 m is far over the 300 m a level may span; the bake has to refuse it with a message.
  Floor(5000, 10);
  LogCapture log;
  EXPECT_FALSE(nav().Bake(*level, "Huge"));
  EXPECT_EQ(nav().lastError().rfind("level Huge: the navigation mesh could not be built: ", 0), 0u)
      << nav().lastError();
  EXPECT_TRUE(log.Contains(nav().lastError()));
}

TEST_F(NavMeshTest, AFailedBakeIsABrokenAssetAndSaysHowFarTheLevelSpans) {
  // Far past what an int holds: the message prints the span as it is.
  Floor(3e9f, 10);
  std::vector<std::string> fatal;
  // The handler writes to a local vector, so it has to be taken off again before the test returns.
  Resources::SetFatalHandler([&](const std::string& m) { fatal.push_back(m); });
  LogCapture log;
  EXPECT_FALSE(nav().Bake(*level, "Huge"));
  Resources::SetFatalHandler(nullptr);
  EXPECT_NE(nav().lastError().find("span 3000000000 x 10 m, more than the 300 m a level may span"), std::string::npos)
      << nav().lastError();
  // ASSERT, because the next line reads the first element.
  ASSERT_EQ(fatal.size(), 1u) << "the program stops on it";
  EXPECT_NE(fatal[0].find(nav().lastError()), std::string::npos);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(NavMeshTest, ABrokenColliderIsLeftOutWithAWarning) {
  Floor(10, 10);
  // One size is NaN. The rest of the level still bakes, and the warning names the object's path,
  // the component and the field at fault.
  Box("Broken", {0, 1, 0}, {NAN, 1, 1});
  LogCapture log;
  ASSERT_TRUE(Bake()) << nav().lastError();
  EXPECT_TRUE(log.Contains("level TestLevel: Level/Broken (BoxCollider): size is not a finite number; left out"));
}

TEST_F(NavMeshTest, ClearDropsTheMesh) {
  Floor(10, 10);
  ASSERT_TRUE(Bake());
  nav().Clear();
  EXPECT_FALSE(nav().isBaked());
  NavMeshHit hit;
  // After Clear a query fails just as it does before the first bake.
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 4, hit));
}

}  // namespace
}  // namespace bistro::testing
