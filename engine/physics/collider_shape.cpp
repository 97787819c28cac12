/*
 * Builds world-space collider volumes and measures their axis-aligned bounds. The builders take
 * scale by absolute value, so a mirrored object keeps positive sizes, and pass the dimensions
 * through SafeExtent. Bounds relies on Capsule having made the height at least two radii.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace bistro {
namespace collider_shape {

float SafeExtent(float v) {
  v = std::fabs(v);
  // NaN and infinity end up at the minimum too, not at some large size.
  return std::isfinite(v) && v >= kMinExtent ? v : kMinExtent;
}

namespace {
Vector3 AbsScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
}  // namespace

ColliderShape Box(const Vector3& worldCenter, const Quaternion& rotation, const Vector3& size,
                  const Vector3& lossyScale) {
  ColliderShape s;
  s.kind = ColliderKind::Box;
  s.center = worldCenter;
  s.rotation = rotation;
  Vector3 scaled = size * AbsScale(lossyScale);
  // Clamped before halving: a side of zero gives a half extent of 0.00005.
  s.halfExtents = {SafeExtent(scaled.x) * 0.5f, SafeExtent(scaled.y) * 0.5f, SafeExtent(scaled.z) * 0.5f};
  return s;
}

ColliderShape Sphere(const Vector3& worldCenter, const Quaternion& rotation, float radius,
                     const Vector3& lossyScale) {
  ColliderShape s;
  s.kind = ColliderKind::Sphere;
  s.center = worldCenter;
  s.rotation = rotation;
  Vector3 a = AbsScale(lossyScale);
  // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at scale (1,
  // 3, 2) becomes 1.5.
  s.radius = SafeExtent(radius * std::max({a.x, a.y, a.z}));
  return s;
}

ColliderShape Capsule(const Vector3& worldCenter, const Quaternion& rotation, float radius, float height,
                      int direction, const Vector3& lossyScale) {
  ColliderShape s;
  s.kind = ColliderKind::Capsule;
  s.center = worldCenter;
  s.rotation = rotation;
  s.axis = direction >= 0 && direction <= 2 ? direction : 1;
  Vector3 a = AbsScale(lossyScale);
  float across = s.axis == 0 ? std::max(a.y, a.z) : s.axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  s.radius = SafeExtent(radius * across);
  // Widening can outgrow the length: radius 0.5, height 2, axis y at scale (3, 1, 1) gives radius
  // 1.5 and height 3, a plain ball.
  s.height = std::max(SafeExtent(height * a[s.axis]), 2 * s.radius);
  return s;
}

}  // namespace collider_shape

void ColliderShape::Bounds(Vector3& min, Vector3& max) const {
  Vector3 half;
  switch (kind) {
    case ColliderKind::Sphere:
      half = Vector3(radius);
      break;
    case ColliderKind::Box: {
      // Each world axis spans the absolute projections of the rotated half extents.
      glm::mat3 m = glm::mat3_cast(rotation);
      for (int i = 0; i < 3; ++i)
        half[i] = std::fabs(m[0][i]) * halfExtents.x + std::fabs(m[1][i]) * halfExtents.y +
                  std::fabs(m[2][i]) * halfExtents.z;
      break;
    }
    case ColliderKind::Capsule: {
      Vector3 localAxis{0, 0, 0};
      // From the center to the middle of one cap; zero for a ball.
      localAxis[axis] = height * 0.5f - radius;
      Vector3 tip = rotation * localAxis;
      // The radius is added after turning, because a round cap reaches equally far in every
      // direction.
      half = Vector3(std::fabs(tip.x), std::fabs(tip.y), std::fabs(tip.z)) + Vector3(radius);
      break;
    }
  }
  min = center - half;
  max = center + half;
}

}  // namespace bistro
