/*
 * Generates the vertices and indices of each unit shape on the CPU. BuildPrimitive picks a detail
 * level and describes the shape as flat faces, caps or a profile turned about the Y axis, and the
 * helpers feed these to a Builder that appends to one MeshData. Callers pass an outward direction
 * instead of ordering corners, and the Builder settles the winding.
 */
#include "engine/render/primitive_mesh.h"

#include <cmath>

namespace bistro::render {

namespace {

struct Detail {
  int segments;  // around the round shapes
  int rings;     // pole to pole of a sphere
};

// Appends to a MeshData it does not own, which must outlive it.
class Builder {
 public:
  Builder(MeshData& out, Detail detail) : segments(detail.segments), rings(detail.rings), out_(out) {}
  const int segments, rings;
  // Returns an index, which stays valid while the vertex array grows. The normal may have any
  // nonzero length.
  uint32_t Vertex(const Vector3& p, const Vector3& n) {
    out_.vertices.push_back({p, math::Normalized(n)});
    return static_cast<uint32_t>(out_.vertices.size() - 1);
  }
  // Adds a triangle, turned so that it faces `outward`.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const Vector3& pa = out_.vertices[a].position;
    Vector3 n = math::Cross(out_.vertices[b].position - pa, out_.vertices[c].position - pa);
    // Swapping two corners reverses the winding. Only the sign counts, so `outward` need not be a
    // unit vector.
    if (math::Dot(n, outward) < 0) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }
  // The corners must go round the edge in order, in either direction, as the quad is split along
  // a-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

 private:
  MeshData& out_;
};

// Angle 0 points along +X and a quarter turn along +Z.
Vector3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// Each face has four vertices of its own, 24 in all, because a corner shared by three faces needs
// three normals to stay sharp.
void AddBox(Builder& b) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vector3 n(0);
      n[axis] = static_cast<float>(sign);
      Vector3 u(0), v(0);
      // The other two axes span the face: for axis 1 (Y), u is Z and v is X.
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      Vector3 c = n * 0.5f;
      uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
      uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
      uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
      uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
      b.Quad(i0, i1, i2, i3, n);
    }
  }
}

// A flat disc facing `up` (+1) or down (-1) at height y.
void AddCap(Builder& b, float y, float radius, float up) {
  const int segments = b.segments;
  Vector3 n(0, up, 0);
  uint32_t centre = b.Vertex({0, y, 0}, n);
  // The last rim vertex repeats the first to close the circle: 32 segments make 33 rim vertices
  // and 32 triangles.
  for (int i = 0; i <= segments; ++i) {
    uint32_t v = b.Vertex(Around(2 * math::kPi * i / segments, radius, y), n);
    if (i > 0) b.Triangle(centre, v - 1, v, n);
  }
}

// Rings of a surface of revolution: profile points (radius, y) with their normals (nr, ny).
void AddLathe(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector2>& normals) {
  const int segments = b.segments;
  std::vector<uint32_t> prev, cur;
  for (size_t r = 0; r < profile.size(); ++r) {
    cur.clear();
    // One vertex more than segments, so that i + 1 below stays within the ring at the last
    // segment.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * math::kPi * i / segments;
      Vector3 p = Around(a, profile[r].x, profile[r].y);
      Vector3 n = Around(a, normals[r].x, normals[r].y);
      cur.push_back(b.Vertex(p, n));
    }
    if (r > 0) {
      for (int i = 0; i < segments; ++i) {
        // The outward direction is taken at the middle of the segment, from the sum of both rings'
        // normals.
        float a = 2 * math::kPi * (i + 0.5f) / segments;
        Vector3 out = Around(a, normals[r].x + normals[r - 1].x, normals[r].y + normals[r - 1].y);
        // Rings that meet at a pole make a degenerate quad side; keep the triangle that has area.
        if (profile[r - 1].x < 1e-6f)
          b.Triangle(prev[i], cur[i], cur[i + 1], out);
        else if (profile[r].x < 1e-6f)
          b.Triangle(prev[i], prev[i + 1], cur[i], out);
        else
          b.Quad(prev[i], prev[i + 1], cur[i + 1], cur[i], out);
      }
    }
    std::swap(prev, cur);
  }
}

// Profile of a lower and / or upper half sphere centred at yLow / yHigh.
void HalfSpheres(float radius, float yLow, float yHigh, int ringsPerHalf, bool lower, bool upper,
                 std::vector<Vector2>& profile, std::vector<Vector2>& normals) {
  if (lower)
    for (int r = 0; r <= ringsPerHalf; ++r) {
      // Runs from the bottom pole to the equator. The cosine at the pole may round to slightly off
      // zero, which is why AddLathe compares the radius with a small threshold.
      float t = -math::kPi / 2 + (math::kPi / 2) * r / ringsPerHalf;
      profile.push_back({std::cos(t) * radius, yLow + std::sin(t) * radius});
      normals.push_back({std::cos(t), std::sin(t)});
    }
  if (upper)
    for (int r = 0; r <= ringsPerHalf; ++r) {
      float t = (math::kPi / 2) * r / ringsPerHalf;
      profile.push_back({std::cos(t) * radius, yHigh + std::sin(t) * radius});
      normals.push_back({std::cos(t), std::sin(t)});
    }
}

}  // namespace

// Coarse round shapes have 12 segments against 32. The ring counts are even, so each half sphere
// gets exactly half.
MeshData BuildPrimitive(PrimitiveMesh mesh, MeshDetail detail) {
  MeshData out;
  Builder b(out, detail == MeshDetail::Fine ? Detail{32, 16} : Detail{12, 8});
  const int rings = b.rings;
  switch (mesh) {
    case PrimitiveMesh::Box: AddBox(b); break;
    case PrimitiveMesh::Plane: {
      Vector3 n = math::kUp;
      uint32_t i0 = b.Vertex({-5, 0, -5}, n), i1 = b.Vertex({5, 0, -5}, n);
      uint32_t i2 = b.Vertex({5, 0, 5}, n), i3 = b.Vertex({-5, 0, 5}, n);
      b.Quad(i0, i1, i2, i3, n);
      break;
    }
    case PrimitiveMesh::Cylinder:
      AddLathe(b, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}});
      // The caps add their own rim vertices with vertical normals, which keeps the edge to the
      // side sharp.
      AddCap(b, 1, 0.5f, 1);
      AddCap(b, -1, 0.5f, -1);
      break;
    case PrimitiveMesh::Cone: {
      // Side normals lean up by the slope: the cone is as tall (1) as it is wide (1).
      Vector2 n = glm::normalize(Vector2(1, 0.5f));
      std::vector<Vector2> profile, normals;
      for (int r = 0; r <= 4; ++r) {
        float t = r / 4.0f;
        // Goes from the base to the tip: t = 0.5 gives radius 0.25 at height 0, and t = 1 gives
        // radius 0.
        profile.push_back({0.5f * (1 - t), -0.5f + t});
        normals.push_back(n);
      }
      AddLathe(b, profile, normals);
      AddCap(b, -0.5f, 0.5f, -1);
      break;
    }
    case PrimitiveMesh::Sphere: {
      std::vector<Vector2> profile, normals;
      HalfSpheres(0.5f, 0, 0, rings / 2, true, false, profile, normals);
      // Both halves include the equator. Dropping one copy avoids a band of triangles without
      // area; the fine sphere keeps 9 + 9 - 1 = 17 rings.
      profile.pop_back();
      normals.pop_back();
      HalfSpheres(0.5f, 0, 0, rings / 2, false, true, profile, normals);
      AddLathe(b, profile, normals);
      break;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<Vector2> profile, normals;
      // Here both equators stay, at y = -0.5 and 0.5, and the band between them is the straight
      // side. The half spheres add 0.5 at each end, for a height of 2.
      HalfSpheres(0.5f, -0.5f, 0.5f, rings / 2, true, true, profile, normals);
      AddLathe(b, profile, normals);
      break;
    }
  }
  return out;
}

}  // namespace bistro::render
