/*
 * Turns the colliders below a level root into one list of world-space triangles for the navigation
 * bake. CollectNavGeometry picks the colliders, sends each known shape through AddBox or AddRound,
 * and notes a warning for a solid one it must leave out or correct. Both builders append vertices
 * first and then hand index triples to AddTriangle, which settles the winding from a point inside
 * the solid, so face tables need not care about it. FindFloor runs last because it scans the
 * finished list.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bistro {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Adds triangle (a, b, c), turned so its normal points away from `inside`.
void AddTriangle(NavGeometry& g, int a, int b, int c, const Vector3& inside) {
  const Vector3 pa = g.Vertex(a), pb = g.Vertex(b), pc = g.Vertex(c);
  const Vector3 n = glm::cross(pb - pa, pc - pa);
  // Works for convex solids, where each face looks away from an inner point. With inside at the
  // origin, (0,1,0), (1,1,0), (0,1,1) has the normal (0,-1,0); its dot product with the centroid
  // is -1, so b and c are swapped and the normal points up.
  if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0) std::swap(b, c);
  g.tris.insert(g.tris.end(), {a, b, c});
}

int AddVertex(NavGeometry& g, const Vector3& p) {
  g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
  return static_cast<int>(g.verts.size() / 3) - 1;
}

}  // namespace

void NavGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size) {
  // A negative size gives the same box as a positive one.
  const Vector3 h = glm::abs(size) * 0.5f;
  const int first = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    const Vector3 local = center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Each corner goes through the full matrix, so rotation and uneven or mirrored scale are kept;
    // a mirrored box still gets outward normals from AddTriangle.
    AddVertex(*this, Vector3(localToWorld * Vector4(local, 1.0f)));
  }
  const Vector3 inside = Vector3(localToWorld * Vector4(center, 1.0f));
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; each face is two triangles.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  // The four corners of a face are listed in order around its edge. Both triangles share the
  // diagonal f[0]-f[2]; a crossed order would make them overlap and leave a gap.
  for (const auto& f : kFaces) {
    AddTriangle(*this, first + f[0], first + f[1], first + f[2], inside);
    AddTriangle(*this, first + f[0], first + f[2], first + f[3], inside);
  }
}

void NavGeometry::AddRound(const Vector3& center, const Vector3& axis, float radius, float halfSegment) {
  constexpr int kSegments = 8;  // around the axis
  constexpr int kHalfRings = 2;  // from the equator to a pole
  const Vector3 up = math::Normalized(axis);
  // The cross product with a parallel vector is zero, so an axis close to vertical uses the right
  // vector instead of up.
  const Vector3 side = math::Normalized(std::fabs(up.y) < 0.9f ? glm::cross(up, math::kUp) : glm::cross(up, math::kRight));
  const Vector3 front = glm::cross(up, side);
  // The polygon rings enclose the true circle, so the solid never comes out thinner.
  const float out = radius / std::cos(math::kPi / kSegments);

  std::vector<int> rings;  // first vertex of each ring, bottom pole to top pole
  auto addRing = [&](float lat, float offset) {
    rings.push_back(static_cast<int>(verts.size() / 3));
    // With 8 segments the widening is 1 / cos(22.5 degrees), about 1.082: radius 0.5 puts the
    // equator's corners at 0.541. At the poles the cosine is about 0 and the ring shrinks to a
    // point.
    const float r = out * std::cos(lat);
    const Vector3 mid = center + up * (radius * std::sin(lat) + offset);
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2 * math::kPi * s / kSegments;
      AddVertex(*this, mid + (side * std::cos(a) + front * std::sin(a)) * r);
    }
  };
  for (int i = -kHalfRings; i <= 0; ++i) addRing(math::kPi / 2 * i / kHalfRings, -halfSegment);
  // A capsule needs two equators, 2 * halfSegment apart, and gets 6 rings. For a sphere they would
  // coincide, so the second is skipped and 5 rings remain.
  for (int i = halfSegment > 0 ? 0 : 1; i <= kHalfRings; ++i) addRing(math::kPi / 2 * i / kHalfRings, halfSegment);

  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int s = 0; s < kSegments; ++s) {
      // The modulo joins the last segment of a ring to the first.
      const int a = rings[k] + s, b = rings[k] + (s + 1) % kSegments;
      const int c = rings[k + 1] + (s + 1) % kSegments, d = rings[k + 1] + s;
      AddTriangle(*this, a, b, c, center);
      AddTriangle(*this, a, c, d, center);
    }
}

void NavGeometry::FindFloor() {
  // Upward area by height, to the centimetre; the largest wins (lower on a tie).
  std::map<long, std::pair<float, float>> areaAt;  // key -> (area, exact height)
  for (int t = 0; t < triangleCount(); ++t) {
    const Vector3 a = Vertex(tris[3 * t]), b = Vertex(tris[3 * t + 1]), c = Vertex(tris[3 * t + 2]);
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Keeps triangles tilted by at most about 8 degrees. Written as a negation, the length test
    // drops NaN as well as triangles without area, such as those at the poles of a round shape.
    if (!(len > 1e-9f) || n.y < 0.99f * len) continue;
    auto& slot = areaAt[std::lround(a.y * 100)];
    // Area 0 means a new entry; its first triangle gives the exact height, not the one rounded to
    // the key.
    if (slot.first == 0) slot.second = a.y;
    // The cross product's length is twice the triangle's area.
    slot.first += len * 0.5f;
  }
  float best = -1;
  // Keys ascend and the comparison is strict, so of two 20 m² floors at 0 and 3 m the one at 0
  // wins. Without any flat area floorY keeps its value.
  for (const auto& [key, slot] : areaAt)
    if (slot.first > best) {
      best = slot.first;
      floorY = slot.second;
    }
}

NavGeometry CollectNavGeometry(const GameObject& root) {
  NavGeometry g;
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (!c->navStatic || c->isTrigger) continue;
    const Transform& t = c->transform();
    const std::string who = c->gameObject().Path() + " (" + c->TypeName() + ")";
    const Vector3 scale = t.lossyScale();
    // Checked before any vertex is added, so that a broken collider costs only itself and not the
    // whole bake.
    if (!Finite(c->center) || !Finite(scale) || !Finite(t.position())) {
      g.warnings.push_back(who + ": its place is not a finite number; left out");
      continue;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      if (!Finite(box->size)) {
        g.warnings.push_back(who + ": size is not a finite number; left out");
        continue;
      }
      g.AddBox(t.localToWorldMatrix(), box->center, box->size);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      if (!std::isfinite(sphere->radius)) {
        g.warnings.push_back(who + ": radius is not a finite number; left out");
        continue;
      }
      // A sphere stays round under uneven scale and takes the largest factor: radius 0.5 with
      // scale (1, 2, -3) becomes 1.5.
      const float r = std::fabs(sphere->radius) * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
      g.AddRound(t.TransformPoint(sphere->center), math::kUp, r, 0);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      if (!std::isfinite(capsule->radius) || !std::isfinite(capsule->height)) {
        g.warnings.push_back(who + ": radius or height is not a finite number; left out");
        continue;
      }
      int dir = capsule->direction;
      if (dir < 0 || dir > 2) {
        g.warnings.push_back(who + ": direction " + std::to_string(dir) + " is not 0, 1 or 2; taken as 1 (y)");
        dir = 1;
      }
      Vector3 axis(0);
      axis[dir] = 1;
      // The radius follows the larger scale of the two axes across the capsule; for direction 1
      // these are z and x.
      const float r = std::fabs(capsule->radius) * MaxAbs(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
      const float half = std::fabs(capsule->height * scale[dir]) * 0.5f;
      // The height includes both caps. Height 2 and radius 0.5 give half = 1 and a half segment of
      // 0.5; height 0.6 would give -0.2, is cut to 0 and becomes a sphere.
      g.AddRound(t.TransformPoint(capsule->center), t.rotation() * axis, r, std::max(0.0f, half - r));
    } else {
      g.warnings.push_back(who + ": this collider shape is not baked; left out");
      continue;
    }
    // Reached only by colliders that gave triangles, as the others continue earlier; Bake relies
    // on 0 meaning that there is nothing to build from.
    ++g.colliderCount;
  }
  g.FindFloor();
  return g;
}

}  // namespace bistro
