/*
 * Bakes small floors and walls into a mesh through the fixture, then asks for a path between two
 * points and checks the corners that come back. Geometry must be placed before Bake, and Bake must
 * succeed before FindPath has anything to search. The cases cover a straight walk, a detour, a
 * goal on an island, and ends that yield no path.
 */
#include "engine/nav/nav_path.h"

#include <cmath>

#include <gtest/gtest.h>

#include "nav_level.h"

namespace bistro::testing {
namespace {

using NavPathTest = NavFixture;

// Sums the legs between neighbouring corners, so an empty or one-corner path gives 0.
float Length(const NavPath& p) {
  float sum = 0;
  for (size_t i = 1; i < p.corners.size(); ++i) sum += math::Distance(p.corners[i - 1], p.corners[i]);
  return sum;
}

TEST_F(NavPathTest, AnOpenFloorIsOneStraightLeg) {
  Floor(20, 20);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavPath path;
  ASSERT_TRUE(nav().FindPath({-5, 0, -5}, {5, 0, 4}, path));
  EXPECT_TRUE(path.complete);
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_LT(FlatDistance(path.corners.front(), {-5, 0, -5}), 0.2f);
  EXPECT_LT(FlatDistance(path.corners.back(), {5, 0, 4}), 0.2f);
}

TEST_F(NavPathTest, TheWalkTurnsAroundAWallAndNeverCrossesIt) {
  Floor(20, 20);
  Wall("Wall", {0, 0, -3}, 1, 14);  // x in [-0.5, 0.5], z in [-10, 4]: the only way round is north of z = 4
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavPath path;
  ASSERT_TRUE(nav().FindPath({-4, 0, -4}, {4, 0, -4}, path));
  EXPECT_TRUE(path.complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_GT(Length(path), 16.0f);  // twice the 8 m straight line: up past the wall and back
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3& a = path.corners[i - 1];
    const Vector3& b = path.corners[i];
    if ((a.x < 0) != (b.x < 0)) {  // the leg that crosses x = 0 passes beyond the wall's end
      // t is the fraction of the leg at which x reaches 0: from x = -1 to x = 3 it is 0.25. The
      // signs differ here, so the divisor cannot be zero.
      const float t = a.x / (a.x - b.x);
      EXPECT_GT(a.z + t * (b.z - a.z), 4.0f) << "leg " << i;
    }
  }
}

TEST_F(NavPathTest, AnUnreachableGoalGivesAPartialPathToTheNearestPoint) {
  Floor(10, 10);
  Floor(4, 4, 20, 0);  // a separate island
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavPath path;
  ASSERT_TRUE(nav().FindPath({0, 0, 0}, {20, 0, 0}, path));
  EXPECT_FALSE(path.complete);
  ASSERT_FALSE(path.corners.empty());
  // The first floor ends at x = 5 and the island starts at x = 18, so a partial path has to stop
  // just short of 5.
  EXPECT_LT(path.corners.back().x, 5.0f);
  EXPECT_GT(path.corners.back().x, 4.0f);  // the island side of the first floor
}

struct OffMeshCase {
  const char* name;
  Vector3 from, to;
};

TEST_F(NavPathTest, EndsOffTheMeshGiveNoPath) {
  Floor(10, 10);
  ASSERT_TRUE(Bake()) << nav().lastError();
  const OffMeshCase cases[] = {
      {"start far away", {50, 0, 50}, {0, 0, 0}},
      {"goal far away", {0, 0, 0}, {0, 0, 60}},
      {"start not a number", {NAN, 0, 0}, {1, 0, 1}},
      {"goal infinite", {0, 0, 0}, {INFINITY, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavPath path;
    // A leftover corner shows that a failed search empties the caller's path.
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(nav().FindPath(c.from, c.to, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(path.complete);
  }
}

TEST_F(NavPathTest, NoMeshGivesNoPath) {
  NavPath path;
  EXPECT_FALSE(nav().FindPath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_TRUE(path.corners.empty());
}

}  // namespace
}  // namespace bistro::testing
