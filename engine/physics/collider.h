// Colliders: box, sphere and capsule volumes on a GameObject. A trigger
// collider reports overlaps instead of blocking. `navStatic` colliders are
// baked into the navigation mesh (walls, counters, the floor).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider_shape.h"

namespace bistro {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger = false;
  bool navStatic = false;
  Vector3 center{0, 0, 0};

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("navStatic", navStatic);
    v("center", center);
  }

  // The rigid body this collider moves with (on this object or an ancestor), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds (min, max).
  virtual void WorldBounds(Vector3& min, Vector3& max) const = 0;
  // The volume in world space, the transform's scale applied.
  virtual ColliderShape WorldShape() const = 0;
  // Colliders in the order they were made (copies count as new): trigger calls are sorted by it.
  uint64_t creationOrder() const { return creationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  friend class PhysicsWorld;
  void* physicsHandle_ = nullptr;  // owned by the physics world
  uint64_t creationOrder_;
};

class BoxCollider final : public Collider {
  BISTRO_COMPONENT(BoxCollider)
 public:
  Vector3 size{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size, kNonNegative);
  }
  void WorldBounds(Vector3& min, Vector3& max) const override;
  ColliderShape WorldShape() const override;
};

class SphereCollider final : public Collider {
  BISTRO_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius, kNonNegative);
  }
  void WorldBounds(Vector3& min, Vector3& max) const override;
  ColliderShape WorldShape() const override;
};

class CapsuleCollider final : public Collider {
  BISTRO_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius, kNonNegative);
    v("height", height, kNonNegative);
    v("direction", direction);
  }
  void WorldBounds(Vector3& min, Vector3& max) const override;
  ColliderShape WorldShape() const override;
};

}  // namespace bistro
