/*
 * Checks the triangles that nav baking gets from colliders: their outward winding, their extent
 * and the floor height found from them. Vertices are stored as flat triples of floats and
 * triangles as triples of indices. The first tests add single shapes directly, and the later ones
 * let CollectNavGeometry gather colliders below the level root. Hidden colliders are a case of
 * their own there: they add vertices, which widen the bounds, but no triangles.
 */
#include "engine/nav/nav_geometry.h"

#include <gtest/gtest.h>

#include "nav_level.h"

namespace bistro::testing {
namespace {

using NavGeometryTest = NavFixture;

// Every triangle's normal points away from `inside`.
void ExpectOutward(const NavGeometry& g, const Vector3& inside) {
  // Compares the normal with the direction from `inside` to the triangle's middle. This holds for
  // convex shapes, such as the boxes, spheres and capsules used here.
  for (int t = 0; t < g.triangleCount(); ++t) {
    const Vector3 a = g.Vertex(g.tris[3 * t]), b = g.Vertex(g.tris[3 * t + 1]), c = g.Vertex(g.tris[3 * t + 2]);
    const Vector3 n = glm::cross(b - a, c - a);
    // A triangle with almost no area has no usable normal, so it is passed over.
    if (glm::length(n) < 1e-6f) continue;
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0) << "triangle " << t;
  }
}

void ExpectBounds(const NavGeometry& g, const Vector3& lo, const Vector3& hi, float eps = 1e-3f) {
  Vector3 mn(1e9f), mx(-1e9f);
  // Reads the vertices and not the triangles, so points that no triangle uses count towards the
  // bounds as well.
  for (int i = 0; i < static_cast<int>(g.verts.size() / 3); ++i) {
    mn = glm::min(mn, g.Vertex(i));
    mx = glm::max(mx, g.Vertex(i));
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(mn[k], lo[k], eps) << "axis " << k;
    EXPECT_NEAR(mx[k], hi[k], eps) << "axis " << k;
  }
}

TEST_F(NavGeometryTest, ABoxIsTwelveOutwardTrianglesOfItsTurnedScaledShape) {
  struct Case {
    const char* name;
    Vector3 euler, scale;
    Vector3 lo, hi;  // world bounds of a 2 x 1 x 4 box centred at (1, 2, 3) with center (0, 0.5, 0)
  };
  // Turned by 90 degrees, the 2 x 4 base reaches 2 along x and 1 along z from (1, 3), giving x -1
  // to 3 and z 2 to 4. The scaled case comes to the same bounds. A mirrored scale reverses the
  // winding, so the triangles must be turned back to face outward.
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {0, 2, 1}, {2, 3, 5}},
      {"turned about y", {0, 90, 0}, {1, 1, 1}, {-1, 2, 2}, {3, 3, 4}},
      {"scaled", {0, 0, 0}, {2, 1, 0.5f}, {-1, 2, 2}, {3, 3, 4}},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}, {0, 2, 1}, {2, 3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = world->CreateGameObject(c.name, &level->transform());
    g->transform().SetPosition({1, 2, 3});
    g->transform().SetEulerAngles(c.euler);
    g->transform().SetLocalScale(c.scale);
    NavGeometry geo;
    BoxCollider box;
    geo.AddBox(g->transform().localToWorldMatrix(), {0, 0.5f, 0}, {2, 1, 4});
    ASSERT_EQ(geo.triangleCount(), 12);
    ExpectBounds(geo, c.lo, c.hi);
    ExpectOutward(geo, g->transform().TransformPoint({0, 0.5f, 0}));
    // The floor height is not kept up to date while shapes are added, so it is asked for once the
    // box is in.
    geo.FindFloor();
    EXPECT_NEAR(geo.floorY, 3, 1e-4);  // the top face
  }
}

TEST_F(NavGeometryTest, SpheresAndCapsulesEncloseTheirShape) {
  NavGeometry sphere;
  sphere.AddRound({0, 1, 0}, math::kUp, 0.5f, 0);
  ExpectOutward(sphere, {0, 1, 0});
  // A faceted ball may bulge a little past its radius of 0.5 at the sides: 0.55 with a tolerance
  // of 0.06 accepts 0.49 to 0.61.
  ExpectBounds(sphere, {-0.55f, 0.5f, -0.55f}, {0.55f, 1.5f, 0.55f}, 0.06f);

  NavGeometry capsule;  // lying along x, 3 m end to end
  // The last argument is half the length between the end centres: 1 plus the radius of 0.5 reaches
  // 1.5 to either side.
  capsule.AddRound({0, 0, 0}, math::kRight, 0.5f, 1.0f);
  ExpectOutward(capsule, {0, 0, 0});
  ExpectBounds(capsule, {-1.5f, -0.55f, -0.55f}, {1.5f, 0.55f, 0.55f}, 0.06f);
}

TEST_F(NavGeometryTest, CollectsNavStaticSolidCollidersUnderTheRootOnly) {
  Floor(10, 10);
  Box("Hidden", {0, 1, 0}, {1, 1, 1})->gameObject().SetActive(false);
  Box("Off", {2, 1, 0}, {1, 1, 1})->SetEnabled(false);
  Box("Decor", {3, 1, 0}, {1, 1, 1})->navStatic = false;
  Box("Zone", {4, 1, 0}, {1, 1, 1})->isTrigger = true;
  GameObject* elsewhere = world->CreateGameObject("Elsewhere");
  // Box() marks it nav-static like the others, so its place outside the level root is the one
  // reason to leave it out.
  Box("Outside", {0, 1, 0}, {1, 1, 1}, elsewhere);
  auto* ball = world->CreateGameObject("Ball", &level->transform())->AddComponent<SphereCollider>();
  ball->navStatic = true;

  const NavGeometry g = CollectNavGeometry(*level);
  EXPECT_EQ(g.colliderCount, 2);  // floor, ball
  EXPECT_EQ(g.hiddenCount, 2);    // hidden, off
  EXPECT_TRUE(g.warnings.empty());
  EXPECT_NEAR(g.floorY, 0, 1e-5);
  NavGeometry shown;
  // The floor was made first, so it is child 0. Adding just it and the ball gives the triangle
  // count to compare with.
  ASSERT_TRUE(AddColliderSolid(shown, *level->transform().children()[0]->gameObject().GetComponent<BoxCollider>()));
  ASSERT_TRUE(AddColliderSolid(shown, *ball));
  EXPECT_EQ(g.triangleCount(), shown.triangleCount()) << "the hidden ones gave triangles";
}

TEST_F(NavGeometryTest, HiddenCollidersWidenTheExtentAndCountForTheFloor) {
  Floor(4, 4);  // top at y = 0, 16 m2
  BoxCollider* hall = Box("Hall", {20, 1.5f, 0}, {10, 1, 10});  // top at y = 2, 100 m2
  hall->gameObject().SetActive(false);
  // The floor height follows the larger top area, 100 against 16, even though the hall is hidden.
  // The 12 triangles are the floor's alone, while the bounds join both boxes.
  const NavGeometry g = CollectNavGeometry(*level);
  EXPECT_EQ(g.colliderCount, 1);
  EXPECT_EQ(g.hiddenCount, 1);
  EXPECT_EQ(g.triangleCount(), 12);
  ExpectBounds(g, {-2, -1, -5}, {25, 2, 5});
  EXPECT_NEAR(g.floorY, 2, 1e-4);
}

TEST_F(NavGeometryTest, ACapsuleWithABadDirectionIsTakenAsUpright) {
  auto* c = world->CreateGameObject("Post", &level->transform())->AddComponent<CapsuleCollider>();
  c->navStatic = true;
  // Outside the valid 0 to 2. The collider is still used, with a warning that names its path, and
  // the bounds confirm that it stands along y.
  c->direction = 7;
  const NavGeometry g = CollectNavGeometry(*level);
  EXPECT_EQ(g.colliderCount, 1);
  ASSERT_EQ(g.warnings.size(), 1u);
  EXPECT_EQ(g.warnings[0], "Level/Post (CapsuleCollider): direction 7 is not 0, 1 or 2; taken as 1 (y)");
  ExpectBounds(g, {-0.55f, -1, -0.55f}, {0.55f, 1, 0.55f}, 0.06f);
}

}  // namespace
}  // namespace bistro::testing
