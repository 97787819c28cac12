/*
 * Checks the sizes and bounds of the primitive shapes, and how a mesh renderer reads and writes
 * its fields. A shape's half extents are multiplied by the renderer's size and the object's scale,
 * then turned and moved to give an axis-aligned box in the world. The bounds cases therefore rest
 * on the unit sizes tested after them.
 */
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/field_json.h"
#include "world_fixture.h"

namespace bistro {
namespace {

using MeshRendererTest = testing::WorldFixture;

TEST_F(MeshRendererTest, WorldBoundsFollowScaleTurnCentreAndSize) {
  GameObject* g = world->CreateGameObject("Crate");
  g->transform().SetPosition({1, 2, 3});
  // Only x is stretched, so a turn visibly swaps the sides. The plain box reaches 0.5 * 2 = 1
  // along x, from 0 to 2; turned by 90 degrees, that reach lies along z, from 2 to 4.
  g->transform().SetLocalScale({2, 1, 1});
  auto* r = g->AddComponent<MeshRenderer>();
  struct Case {
    PrimitiveMesh mesh;
    Vector3 euler, center, size;
    Vector3 min, max;
  } cases[] = {
      {PrimitiveMesh::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1.5f, 2.5f}, {2, 2.5f, 3.5f}},
      {PrimitiveMesh::Box, {0, 90, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 1.5f, 2}, {1.5f, 2.5f, 4}},
      {PrimitiveMesh::Cylinder, {0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 2, 2.5f}, {2, 4, 3.5f}},
      {PrimitiveMesh::Plane, {0, 0, 0}, {0, 0, 0}, {0.1f, 1, 0.1f}, {0, 2, 2.5f}, {2, 2, 3.5f}},
      {PrimitiveMesh::Sphere, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {-1, 1, 2}, {3, 3, 4}},
  };
  for (const Case& c : cases) {
    // One renderer serves all the cases, so each pass sets every field that differs between them.
    g->transform().SetEulerAngles(c.euler);
    r->mesh = c.mesh;
    r->center = c.center;
    r->size = c.size;
    Vector3 min, max;
    r->WorldBounds(min, max);
    EXPECT_TRUE(math::ApproxEqual(min, c.min)) << static_cast<int>(c.mesh) << " min " << min.x << "," << min.y << "," << min.z;
    EXPECT_TRUE(math::ApproxEqual(max, c.max)) << static_cast<int>(c.mesh) << " max " << max.x << "," << max.y << "," << max.z;
  }
}

TEST_F(MeshRendererTest, UnitShapesHaveTheUsualSizes) {
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Box), Vector3(0.5f));
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Sphere), Vector3(0.5f));
  // Cylinders and capsules are 2 tall and 1 wide, unlike the box, sphere and cone.
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Cylinder), Vector3(0.5f, 1, 0.5f));
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Capsule), Vector3(0.5f, 1, 0.5f));
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Cone), Vector3(0.5f));
  // Ten units square and without thickness, so a size of 0.1 gives a side of 1.
  EXPECT_EQ(UnitHalfExtents(PrimitiveMesh::Plane), Vector3(5, 0, 5));
}

TEST_F(MeshRendererTest, FieldsLoadByNameAndRefuseUnknownShapes) {
  auto* r = world->CreateGameObject("Stove")->AddComponent<MeshRenderer>();
  Json j = {{"mesh", "Capsule"}, {"color", "#ff8000"}, {"material", "Metal"}, {"castShadow", false}, {"size", {1, 2, 3}}};
  FieldReader ok(j, "Stove.json: Stove", "MeshRenderer");
  r->ReadFields(ok);
  EXPECT_TRUE(ok.errors().empty());
  EXPECT_EQ(r->mesh, PrimitiveMesh::Capsule);
  // The hex pair 80 is 128, so green is 128 / 255, about 0.502.
  EXPECT_NEAR(r->color.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(r->material, "Metal");
  EXPECT_FALSE(r->castShadow);
  EXPECT_EQ(r->size, Vector3(1, 2, 3));

  Json bad = {{"mesh", "Teapot"}};
  FieldReader reader(bad, "Stove.json: Stove", "MeshRenderer");
  r->ReadFields(reader);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_NE(reader.errors()[0].find("mesh"), std::string::npos) << reader.errors()[0];
  // A refused value leaves the shape from the earlier read in place.
  EXPECT_EQ(r->mesh, PrimitiveMesh::Capsule);

  FieldWriter w;
  r->WriteFields(w);
  // The shape is written by name, in the form that reading accepts.
  EXPECT_EQ(w.json()["mesh"], "Capsule");
}

}  // namespace
}  // namespace bistro
