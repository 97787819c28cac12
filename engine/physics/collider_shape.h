// A collider's volume in world space: the transform's place, turn and
// (absolute) scale applied to the collider's own center and dimensions.
// Both the physics world and the nav mesh baker read colliders through this.
#pragma once

#include "engine/math/math.h"

namespace bistro {

enum class ColliderKind { Box, Sphere, Capsule };

struct ColliderShape {
  ColliderKind kind = ColliderKind::Box;
  Vector3 center{0, 0, 0};                // world
  Quaternion rotation{1, 0, 0, 0};        // world
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere, capsule
  float height = 2.0f;                    // capsule, end to end, at least 2 * radius
  int axis = 1;                           // capsule: 0 x, 1 y, 2 z (local to `rotation`)

  // The same dimensions (kind, extents, radius, height, axis): a new Bullet shape is needed otherwise.
  bool SameSize(const ColliderShape& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && height == o.height &&
           axis == o.axis;
  }
  void Bounds(Vector3& min, Vector3& max) const;
};

namespace collider_shape {
// Dimensions must stay positive and finite for Bullet; anything else becomes this.
inline constexpr float kMinExtent = 1e-4f;
float SafeExtent(float v);
ColliderShape Box(const Vector3& worldCenter, const Quaternion& rotation, const Vector3& size,
                  const Vector3& lossyScale);
ColliderShape Sphere(const Vector3& worldCenter, const Quaternion& rotation, float radius,
                     const Vector3& lossyScale);
ColliderShape Capsule(const Vector3& worldCenter, const Quaternion& rotation, float radius, float height,
                      int direction, const Vector3& lossyScale);
}  // namespace collider_shape

}  // namespace bistro
