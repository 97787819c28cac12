/*
 * Builds one collider per case on an object at x = 10, applies scale and rotation, and compares
 * its world-space box with figures worked out by hand. A separate test feeds bad sizes and a bad
 * axis straight to the shape builders.
 */
#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace bistro {
namespace {

struct BoundsCase {
  const char* name;
  int kind;  // 0 box, 1 sphere, 2 capsule
  Vector3 scale;
  Vector3 euler;
  Vector3 min, max;
};

// The param carries the pose and the expected corners; the collider's own dimensions are fixed in
// the test body, so changing them there means recomputing every row.
class WorldBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(WorldBounds, FollowScaleRotationAndCenter) {
  const BoundsCase& c = GetParam();
  World w;
  GameObject* g = w.CreateGameObject("Thing");
  g->transform().SetPosition({10, 0, 0});
  g->transform().SetLocalScale(c.scale);
  g->transform().SetLocalEulerAngles(c.euler);
  Collider* col = nullptr;
  if (c.kind == 0) {
    auto* b = g->AddComponent<BoxCollider>();
    b->size = {2, 1, 4};
    b->center = {0, 1, 0};
    col = b;
  } else if (c.kind == 1) {
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = 0.5f;
    s->center = {0, 1, 0};
    col = s;
  } else {
    auto* k = g->AddComponent<CapsuleCollider>();
    k->radius = 0.5f;
    k->height = 3;
    k->direction = 0;
    k->center = {0, 1, 0};
    col = k;
  }
  Vector3 min, max;
  col->WorldBounds(min, max);
  EXPECT_TRUE(math::ApproxEqual(min, c.min, 1e-4f)) << min.x << " " << min.y << " " << min.z;
  EXPECT_TRUE(math::ApproxEqual(max, c.max, 1e-4f)) << max.x << " " << max.y << " " << max.z;
}

// BoxScaled: half sizes (1, 0.5, 2) times (2, 3, 0.5) give (2, 1.5, 1), and the centre rises to y
// = 3, so y runs from 1.5 to 4.5. The sphere's radius uses the largest scale, 0.5 * 3 = 1.5, while
// its centre uses y's own, 2. In the last row the capsule's length shrinks to 0.6, less than its
// width of 1, so it is bounded like a sphere of radius 0.5.
INSTANTIATE_TEST_SUITE_P(
    Colliders, WorldBounds,
    ::testing::Values(
        BoundsCase{"Box", 0, {1, 1, 1}, {0, 0, 0}, {9, 0.5f, -2}, {11, 1.5f, 2}},
        BoundsCase{"BoxScaled", 0, {2, 3, 0.5f}, {0, 0, 0}, {8, 1.5f, -1}, {12, 4.5f, 1}},
        BoundsCase{"BoxNegativeScale", 0, {-1, 1, 1}, {0, 0, 0}, {9, 0.5f, -2}, {11, 1.5f, 2}},
        BoundsCase{"BoxTurnedAboutY", 0, {1, 1, 1}, {0, 90, 0}, {8, 0.5f, -1}, {12, 1.5f, 1}},
        BoundsCase{"SphereTakesTheLargestScale", 1, {1, 2, 3}, {0, 0, 0}, {8.5f, 0.5f, -1.5f}, {11.5f, 3.5f, 1.5f}},
        BoundsCase{"CapsuleAlongX", 2, {1, 1, 1}, {0, 0, 0}, {8.5f, 0.5f, -0.5f}, {11.5f, 1.5f, 0.5f}},
        BoundsCase{"CapsuleShorterThanItsWidth", 2, {0.2f, 1, 1}, {0, 0, 0}, {9.5f, 0.5f, -0.5f}, {10.5f, 1.5f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ColliderShape, BadDimensionsBecomeTiny) {
  // Zero and NaN fall back to the minimum extent, while -2 counts by its magnitude and gives a
  // half size of 1.
  ColliderShape s = collider_shape::Box({0, 0, 0}, math::kIdentity, {0, -2, NAN}, {1, 1, 1});
  EXPECT_EQ(s.halfExtents, Vector3(collider_shape::kMinExtent / 2, 1, collider_shape::kMinExtent / 2));
  // 7 is no axis number; the shape falls back to axis 1.
  ColliderShape c = collider_shape::Capsule({0, 0, 0}, math::kIdentity, 0.5f, 2, 7, {1, 1, 1});
  EXPECT_EQ(c.axis, 1);
}

}  // namespace
}  // namespace bistro
