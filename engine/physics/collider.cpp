/*
 * Ties colliders to the world's PhysicsWorld while they are enabled, and turns each kind's local
 * dimensions into a world-space ColliderShape. Bounds are derived from that same shape, so the two
 * agree on scale and rotation.
 */
#include "engine/physics/collider.h"

#include <atomic>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

namespace {
// Starts at 1 and counts up across all worlds; being atomic, it gives no number twice even when
// colliders are made on several threads.
uint64_t NextColliderOrder() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Collider::Collider() : creationOrder_(NextColliderOrder()) {}

// Searches this object first, then its ancestors, so the nearest enabled Rigidbody wins; a
// disabled one is passed over and the search goes on upward.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // FindSystem may return null, and then there is nothing to leave.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Remove(*this);
}

ColliderShape BoxCollider::WorldShape() const {
  const Transform& t = transform();
  return collider_shape::Box(t.TransformPoint(center), t.rotation(), size, t.lossyScale());
}

ColliderShape SphereCollider::WorldShape() const {
  const Transform& t = transform();
  return collider_shape::Sphere(t.TransformPoint(center), t.rotation(), radius, t.lossyScale());
}

ColliderShape CapsuleCollider::WorldShape() const {
  const Transform& t = transform();
  return collider_shape::Capsule(t.TransformPoint(center), t.rotation(), radius, height, direction, t.lossyScale());
}

void BoxCollider::WorldBounds(Vector3& min, Vector3& max) const { WorldShape().Bounds(min, max); }
void SphereCollider::WorldBounds(Vector3& min, Vector3& max) const { WorldShape().Bounds(min, max); }
void CapsuleCollider::WorldBounds(Vector3& min, Vector3& max) const { WorldShape().Bounds(min, max); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoxCollider)
BISTRO_COMPONENT_IMPL(bistro::SphereCollider)
BISTRO_COMPONENT_IMPL(bistro::CapsuleCollider)
