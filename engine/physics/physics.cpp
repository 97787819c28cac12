/*
 * Forwards static physics calls to the current world's PhysicsWorld. The queries and
 * GetIgnoreLayerCollision look it up with FindSystem and give an empty or false answer when there
 * is none. IgnoreLayerCollision has a setting to store, so it goes through GetSystem and logs an
 * error if there is no world.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace bistro {

// Looked up at each call, so it reflects the hierarchy now, not at the moment of the hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool queryTriggers) {
  World* w = World::Current();
  PhysicsWorld* p = w ? w->FindSystem<PhysicsWorld>() : nullptr;
  if (!p) {
    // Cleared so that a reused hit does not keep the collider of an earlier ray.
    hit = RaycastHit{};
    return false;
  }
  return p->Raycast(origin, direction, maxDistance, hit, layerMask, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              bool queryTriggers) {
  World* w = World::Current();
  PhysicsWorld* p = w ? w->FindSystem<PhysicsWorld>() : nullptr;
  return p ? p->OverlapSphere(center, radius, layerMask, queryTriggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World* w = World::Current();
  if (!w) {
    Log::Error("Physics::IgnoreLayerCollision: there is no world");
    return;
  }
  w->GetSystem<PhysicsWorld>().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  World* w = World::Current();
  PhysicsWorld* p = w ? w->FindSystem<PhysicsWorld>() : nullptr;
  return p ? p->GetIgnoreLayerCollision(a, b) : false;
}

}  // namespace bistro
