/*
 * Checks the conversion between local and world values in a transform tree: positions, rotations,
 * scales, directions and lookups by name. The tests build objects in the fixture's world, set one
 * side of the conversion and read the other with a small tolerance. Expected values follow a
 * left-handed, y-up space in which +z is forward.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace bistro::testing {
namespace {

class TransformTest : public WorldFixture {};

TEST_F(TransformTest, WorldValuesComposeThroughParentChain) {
  Transform& a = world->CreateGameObject("A")->transform();
  Transform& b = world->CreateGameObject("B", &a)->transform();
  a.SetPosition({10, 0, 0});
  a.SetEulerAngles({0, 90, 0});
  a.SetLocalScale({2, 2, 2});
  b.SetLocalPosition({0, 0, 1});  // one unit forward of A, scaled by 2, turned to +x
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0), then
  // moved by 10 along x.
  EXPECT_TRUE(math::ApproxEqual(b.position(), {12, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(b.forward(), {1, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(b.lossyScale(), {2, 2, 2}));
  const Vector3 p{3, -1, 7};
  EXPECT_TRUE(math::ApproxEqual(b.InverseTransformPoint(b.TransformPoint(p)), p));
  EXPECT_TRUE(math::ApproxEqual(a.TransformDirection({0, 0, 1}), {1, 0, 0}));
  // World setters have to undo the parent's move, turn and scale to find the local value to store.
  b.SetPosition({0, 5, 0});
  EXPECT_TRUE(math::ApproxEqual(b.position(), {0, 5, 0}));
  b.SetRotation(math::Euler(0, 0, 0));
  EXPECT_TRUE(math::ApproxEqual(b.forward(), {0, 0, 1}));
}

TEST_F(TransformTest, EulerAxesFollowTheLeftHandedYUpConvention) {
  Transform& t = world->CreateGameObject("T")->transform();
  struct Case {
    Vector3 euler, forward, up;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    t.SetEulerAngles(c.euler);
    EXPECT_TRUE(math::ApproxEqual(t.forward(), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(math::ApproxEqual(t.up(), c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = world->CreateGameObject("T")->transform();
  t.SetPosition({1, 0, 1});
  // The target lies 5 units behind, along -z, so the yaw is a half turn.
  t.LookAt({1, 0, -4});
  EXPECT_TRUE(math::ApproxEqual(t.forward(), {0, 0, -1}));
  EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
}

TEST_F(TransformTest, FindWalksNamePaths) {
  Transform& a = world->CreateGameObject("Level")->transform();
  Transform& k = world->CreateGameObject("Kitchen", &a)->transform();
  Transform& c = world->CreateGameObject("Cooker1", &k)->transform();
  EXPECT_EQ(a.Find("Kitchen/Cooker1"), &c);
  EXPECT_EQ(a.Find("Kitchen/Nope"), nullptr);
  EXPECT_EQ(a.Find("Cooker1"), nullptr) << "direct children only at each step";
  EXPECT_EQ(c.GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace bistro::testing
