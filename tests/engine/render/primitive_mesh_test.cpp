/*
 * Checks the geometry built for the primitive shapes: size, normals, winding and enclosed volume.
 * Bounds are compared with UnitHalfExtents, so the built meshes and the sizes used for world
 * bounds cannot drift apart unnoticed.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

namespace bistro::render {
namespace {

const PrimitiveMesh kAll[] = {PrimitiveMesh::Box,     PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                              PrimitiveMesh::Capsule, PrimitiveMesh::Plane,    PrimitiveMesh::Cone};

TEST(PrimitiveMeshTest, EveryShapeFillsItsUnitBoundsWithUnitNormals) {
  for (PrimitiveMesh m : kAll) {
    MeshData d = BuildPrimitive(m);
    ASSERT_FALSE(d.indices.empty()) << static_cast<int>(m);
    EXPECT_EQ(d.indices.size() % 3, 0u);
    // The box starts inside out, so the first vertex replaces both corners.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : d.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(math::Magnitude(v.normal), 1, 1e-4) << static_cast<int>(m);
    }
    for (uint32_t i : d.indices) ASSERT_LT(i, d.vertices.size());
    Vector3 h = UnitHalfExtents(m);
    EXPECT_TRUE(math::ApproxEqual(hi, h, 1e-3f)) << static_cast<int>(m);
    EXPECT_TRUE(math::ApproxEqual(lo, -h, 1e-3f)) << static_cast<int>(m);
  }
}

// Front faces are the ones whose right-hand-rule normal leaves the shape: the
// renderer culls the others, so a wrong winding would show the shapes inside out.
TEST(PrimitiveMeshTest, TrianglesWindOutwardAndAgreeWithTheirVertexNormals) {
  for (PrimitiveMesh m : kAll) {
    MeshData d = BuildPrimitive(m);
    int outward = 0, triangles = 0;
    for (size_t t = 0; t < d.indices.size(); t += 3) {
      const MeshVertex& a = d.vertices[d.indices[t]];
      const MeshVertex& b = d.vertices[d.indices[t + 1]];
      const MeshVertex& c = d.vertices[d.indices[t + 2]];
      Vector3 n = math::Cross(b.position - a.position, c.position - a.position);
      // A triangle collapsed to a line or point has no direction to test, so it is left out of
      // both counts.
      if (math::Magnitude(n) < 1e-9f) continue;
      ++triangles;
      // The sum of the three vertex normals stands for the outward side; a positive dot product
      // means the winding agrees with it.
      if (math::Dot(n, a.normal + b.normal + c.normal) > 0) ++outward;
    }
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(outward, triangles) << static_cast<int>(m);
  }
}

TEST(PrimitiveMeshTest, ClosedShapesEncloseTheirVolume) {
  struct Case {
    PrimitiveMesh mesh;
    float volume;
    float tolerance;
  } cases[] = {{PrimitiveMesh::Box, 1, 1e-4f},
               {PrimitiveMesh::Sphere, 4.0f / 3 * math::kPi * 0.125f, 0.02f},
               {PrimitiveMesh::Cylinder, math::kPi * 0.25f * 2, 0.02f},
               {PrimitiveMesh::Capsule, math::kPi * 0.25f + 4.0f / 3 * math::kPi * 0.125f, 0.03f},
               {PrimitiveMesh::Cone, math::kPi * 0.25f / 3, 0.01f}};
  for (const Case& c : cases) {
    MeshData d = BuildPrimitive(c.mesh);
    float volume = 0;  // divergence theorem: sum of signed tetrahedra from the origin
    // Triangles facing away from the origin add volume and those facing it subtract, so a missing
    // or flipped triangle shifts the sum.
    for (size_t t = 0; t < d.indices.size(); t += 3)
      volume += math::Dot(d.vertices[d.indices[t]].position,
                          math::Cross(d.vertices[d.indices[t + 1]].position, d.vertices[d.indices[t + 2]].position)) /
                6;
    EXPECT_NEAR(volume, c.volume, c.tolerance) << static_cast<int>(c.mesh);
  }
}

}  // namespace
}  // namespace bistro::render
