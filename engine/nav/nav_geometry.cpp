/*
 * Turns nav-static colliders into one pool of world-space triangles, each wound to face out of its
 * solid. CollectNavGeometry walks a level root and passes each solid collider to AddColliderSolid;
 * AddSolid then picks the shape, and AddBox or AddRound appends corners and triangles to the same
 * two arrays. Triangle indices count from the start of `verts`, so corners may be cut off the end
 * but not out of the middle. FindFloor has to run while the triangles of hidden colliders are
 * still there, since they are dropped right after it.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bistro {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

constexpr float kPointSize = 0.001f;  // metres: a solid smaller than this every way is a point

// Adds triangle (a, b, c), turned so its normal points away from `inside`.
void AddTriangle(NavGeometry& g, int a, int b, int c, const Vector3& inside) {
  // The winding comes from the positions and not from the order passed in, so a mirroring matrix
  // (negative scale) does not turn the solid inside out. This relies on the solid being convex,
  // with `inside` within it.
  const Vector3 pa = g.Vertex(a), pb = g.Vertex(b), pc = g.Vertex(c);
  const Vector3 n = glm::cross(pb - pa, pc - pa);
  if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0) std::swap(b, c);
  g.tris.insert(g.tris.end(), {a, b, c});
}

int AddVertex(NavGeometry& g, const Vector3& p) {
  g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
  return static_cast<int>(g.verts.size() / 3) - 1;
}

}  // namespace

void NavGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size) {
  // A negative size gives the same box as a positive one: (-2, 1, 4) becomes half extents (1, 0.5,
  // 2).
  const Vector3 h = glm::abs(size) * 0.5f;
  const int first = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    const Vector3 local = center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    AddVertex(*this, Vector3(localToWorld * Vector4(local, 1.0f)));
  }
  const Vector3 inside = Vector3(localToWorld * Vector4(center, 1.0f));
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; each face is two triangles.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    // A row of kFaces runs round its face, so its corners 0-1-2 and 0-2-3 split the quad along one
    // diagonal.
    AddTriangle(*this, first + f[0], first + f[1], first + f[2], inside);
    AddTriangle(*this, first + f[0], first + f[2], first + f[3], inside);
  }
}

void NavGeometry::AddRound(const Vector3& center, const Vector3& axis, float radius, float halfSegment) {
  constexpr int kSegments = 8;  // around the axis
  constexpr int kHalfRings = 2;  // from the equator to a pole
  const Vector3 up = math::Normalized(axis);
  // The cross product of parallel vectors is zero and has no direction, so an axis close to
  // vertical is crossed with kRight instead of kUp.
  const Vector3 side = math::Normalized(std::fabs(up.y) < 0.9f ? glm::cross(up, math::kUp) : glm::cross(up, math::kRight));
  const Vector3 front = glm::cross(up, side);
  // The polygon rings enclose the true circle, so the solid never comes out thinner.
  const float out = radius / std::cos(math::kPi / kSegments);

  std::vector<int> rings;  // first vertex of each ring, bottom pole to top pole
  auto addRing = [&](float lat, float offset) {
    rings.push_back(static_cast<int>(verts.size() / 3));
    // At a pole this shrinks to about zero: the ring's eight vertices fall together, and half the
    // triangles beside it have next to no area.
    const float r = out * std::cos(lat);
    const Vector3 mid = center + up * (radius * std::sin(lat) + offset);
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2 * math::kPi * s / kSegments;
      AddVertex(*this, mid + (side * std::cos(a) + front * std::sin(a)) * r);
    }
  };
  for (int i = -kHalfRings; i <= 0; ++i) addRing(math::kPi / 2 * i / kHalfRings, -halfSegment);
  // A sphere skips the second equator, which would coincide with the first: 5 rings, 40 vertices.
  // A capsule needs both, one at each end of its cylinder: 6 rings, 48 vertices.
  for (int i = halfSegment > 0 ? 0 : 1; i <= kHalfRings; ++i) addRing(math::kPi / 2 * i / kHalfRings, halfSegment);

  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int s = 0; s < kSegments; ++s) {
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
    // Only faces within about 8 degrees of level count (cos 8 is 0.99). The negated comparison
    // also drops a NaN length.
    if (!(len > 1e-9f) || n.y < 0.99f * len) continue;
    auto& slot = areaAt[std::lround(a.y * 100)];
    // The first triangle of a bin sets its exact height: 0.004 and -0.003 both round to key 0, and
    // the one met first is kept.
    if (slot.first == 0) slot.second = a.y;
    slot.first += len * 0.5f;
  }
  float best = -1;
  // The map runs from low to high and only a strictly larger area replaces the best, so equal
  // floors at 0 and 3 give 0. With no upward face at all, floorY keeps the value it had.
  for (const auto& [key, slot] : areaAt)
    if (slot.first > best) {
      best = slot.first;
      floorY = slot.second;
    }
}

bool IsNavSolid(const Collider& c) { return c.navStatic && !c.isTrigger; }

namespace {

// The solid as it stands, however small.
bool AddSolid(NavGeometry& g, const Collider& c) {
  const Transform& t = c.transform();
  // Returns false so that a caller can warn and give up in one statement; the capsule's direction
  // case ignores the result and only wants the warning.
  auto leftOut = [&](const std::string& why) {
    g.warnings.push_back(c.gameObject().Path() + " (" + c.TypeName() + "): " + why);
    return false;
  };
  const Vector3 scale = t.lossyScale();
  if (!Finite(c.center) || !Finite(scale) || !Finite(t.position())) return leftOut("its place is not a finite number; left out");
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    if (!Finite(box->size)) return leftOut("size is not a finite number; left out");
    g.AddBox(t.localToWorldMatrix(), box->center, box->size);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    if (!std::isfinite(sphere->radius)) return leftOut("radius is not a finite number; left out");
    // The largest axis scales the radius, so the sphere stays round: radius 0.5 under scale (1, 2,
    // 1) becomes 1.
    const float r = std::fabs(sphere->radius) * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
    g.AddRound(t.TransformPoint(sphere->center), math::kUp, r, 0);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    if (!std::isfinite(capsule->radius) || !std::isfinite(capsule->height))
      return leftOut("radius or height is not a finite number; left out");
    int dir = capsule->direction;
    if (dir < 0 || dir > 2) {
      leftOut("direction " + std::to_string(dir) + " is not 0, 1 or 2; taken as 1 (y)");
      dir = 1;
    }
    Vector3 axis(0);
    axis[dir] = 1;
    const float r = std::fabs(capsule->radius) * MaxAbs(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
    const float half = std::fabs(capsule->height * scale[dir]) * 0.5f;
    // The height includes both caps: height 2 with radius 0.5 leaves a half segment of 0.5. A
    // capsule shorter than its diameter becomes a sphere.
    g.AddRound(t.TransformPoint(capsule->center), t.rotation() * axis, r, std::max(0.0f, half - r));
  } else {
    return leftOut("this collider shape is not baked; left out");
  }
  return true;
}

}  // namespace

bool AddColliderSolid(NavGeometry& g, const Collider& c) {
  const size_t verts = g.verts.size(), tris = g.tris.size();
  if (!AddSolid(g, c)) return false;
  // Shrunk to a point (scaled to 0, about to pop in), it is nothing yet: rasterized, a point would still leave a hole.
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (size_t i = verts / 3; i < g.verts.size() / 3; ++i) {
    lo = glm::min(lo, g.Vertex(static_cast<int>(i)));
    hi = glm::max(hi, g.Vertex(static_cast<int>(i)));
  }
  const Vector3 extent = hi - lo;
  if (std::max({extent.x, extent.y, extent.z}) < kPointSize) {
    // Nothing else was appended since the sizes were taken, so this removes exactly this collider.
    // The result is still true: it was not left out, and the caller counts it.
    g.verts.resize(verts);
    g.tris.resize(tris);
  }
  return true;
}

bool SolidBounds(const Collider& c, Vector3& min, Vector3& max) {
  // Uses AddSolid directly, so a solid shrunk to a point still has bounds. Its warnings go away
  // with `g`, and on false `min` and `max` are untouched.
  NavGeometry g;
  if (!AddSolid(g, c) || g.verts.empty()) return false;
  min = max = g.Vertex(0);
  for (int i = 1; i < static_cast<int>(g.verts.size() / 3); ++i) {
    min = glm::min(min, g.Vertex(i));
    max = glm::max(max, g.Vertex(i));
  }
  return true;
}

NavGeometry CollectNavGeometry(const GameObject& root) {
  NavGeometry g;
  std::vector<std::pair<size_t, size_t>> hidden;  // ranges of `tris` that only count for the extent and the floor
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (!IsNavSolid(*c)) continue;
    const size_t first = g.tris.size();
    if (!AddColliderSolid(g, *c)) continue;
    if (c->isActiveAndEnabled()) {
      ++g.colliderCount;
    } else {
      ++g.hiddenCount;
      hidden.emplace_back(first, g.tris.size());
    }
  }
  g.FindFloor();
  // Hidden solids keep their corners (the extent) but give no triangles.
  if (hidden.empty()) return g;
  std::vector<int> shown;
  shown.reserve(g.tris.size());
  size_t next = 0;
  for (size_t i = 0; i < g.tris.size();) {
    // The ranges were recorded in rising order, so one cursor is enough. A range may be empty (a
    // hidden point): it is stepped over without moving `i`, otherwise the later ranges would not
    // be matched.
    if (next < hidden.size() && i == hidden[next].first) {
      i = hidden[next++].second;
      continue;
    }
    shown.push_back(g.tris[i++]);
  }
  g.tris = std::move(shown);
  return g;
}

}  // namespace bistro
