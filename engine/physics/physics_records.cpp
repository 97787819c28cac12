// The slot tables of collider and body records: taking and freeing a slot, looking up
// a live record, and the body a collider belongs to.
#include "engine/physics/physics_world_impl.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

namespace {

// A free slot of `records` (the last freed one first), or a new one at the end.
template <class Rec>
uint32_t TakeSlot(std::vector<std::unique_ptr<Rec>>& records, std::vector<uint32_t>& free) {
  if (!free.empty()) {
    const uint32_t slot = free.back();
    free.pop_back();
    return slot;
  }
  records.push_back(std::make_unique<Rec>());
  return static_cast<uint32_t>(records.size() - 1);
}

}  // namespace

ColliderRec* PhysicsWorld::Impl::NewCollider(Collider& c) {
  const uint32_t slot = TakeSlot(colliders, freeColliders);
  ColliderRec& r = *colliders[slot];
  r.collider = &c;
  r.id = c.id();
  r.order = c.creationOrder();
  r.slot = slot;
  r.used = true;
  r.place = Place::Pending;
  r.body = nullptr;
  r.handle = Handle{};
  r.handle.collider = &r;
  r.hasNow = false;
  r.transformVersion = 0;
  ++colliderCount;
  return &r;
}

void PhysicsWorld::Impl::FreeCollider(ColliderRec& r) {
  r.collider = nullptr;
  r.used = false;
  if (++r.gen == 0) r.gen = 1;
  freeColliders.push_back(r.slot);
  --colliderCount;
}

BodyRec* PhysicsWorld::Impl::NewBody(Rigidbody& rb) {
  const uint32_t slot = TakeSlot(bodies, freeBodies);
  BodyRec& b = *bodies[slot];
  b.rb = &rb;
  b.id = rb.id();
  b.slot = slot;
  b.used = true;
  b.inWorld = false;
  b.massWarned = false;
  b.handle = Handle{};
  b.handle.body = &b;
  b.handle.owner = &b;
  b.handle.hasBody = true;
  ++bodyCount;
  return &b;
}

void PhysicsWorld::Impl::FreeBody(BodyRec& b) {
  b.rb = nullptr;
  b.used = false;
  b.body.reset();
  b.compound.reset();
  b.solids.clear();
  b.triggers.clear();
  if (++b.gen == 0) b.gen = 1;
  freeBodies.push_back(b.slot);
  --bodyCount;
}

ColliderRec* PhysicsWorld::Impl::LiveCollider(uint32_t slot, uint32_t gen) const {
  if (gen == 0 || slot >= colliders.size()) return nullptr;
  ColliderRec* r = colliders[slot].get();
  return r->used && r->gen == gen ? r : nullptr;
}

// The nearest enabled body on the collider's object or above it.
BodyRec* PhysicsWorld::Impl::FindBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physicsHandle_ && rb->isActiveAndEnabled())
        return RecOf(*rb);
  return nullptr;
}

}  // namespace bistro
