// Colliders and bodies into Bullet and out again: a collider's place (own object or a
// child of its body's shape), the flush of what was queued, and removal.
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderKind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderKind::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2 * s.radius);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    case ColliderKind::Box:
    default: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      // Bullet rounds box edges by the margin; keep it well inside thin boxes.
      float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::AddObject(ColliderRec& c) {
  world.addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  if (!c.body) Wake(c);
}

// A static object stays awake for the coming step, then sleeps again.
void PhysicsWorld::Impl::Wake(ColliderRec& c) {
  if (c.object->getActivationState() == ACTIVE_TAG) return;
  c.object->forceActivationState(ACTIVE_TAG);
  wokenStatics.push_back(&c);
}

void PhysicsWorld::Impl::PlaceCollider(ColliderRec& c) {
  Collider& col = *c.collider;
  c.now = c.shape = col.WorldShape();
  c.trigger = col.isTrigger;
  c.layer = col.gameObject().layer;
  c.btShape = MakeShape(c.shape);
  BodyRec* body = FindBody(col);
  c.body = body;
  c.onBodyObject = body && &body->rb->gameObject() == &col.gameObject();
  if (body && !c.trigger) {
    c.place = Place::Child;
    c.local = LocalPose(*body, c.shape);
    body->solids.push_back(&c);
    MarkDirty(*body);
    return;
  }
  c.place = Place::Own;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.btShape.get());
  c.object->setWorldTransform(Pose(c.shape.center, c.shape.rotation));
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (body) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.justPlaced = true;
    body->triggers.push_back(&c);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    c.object->forceActivationState(ISLAND_SLEEPING);
  }
  c.object->setCollisionFlags(flags);
  c.handle.trigger = c.trigger;
  c.handle.layer = c.layer;
  c.handle.hasBody = body != nullptr;
  c.handle.owner = body;
  c.handle.dynamic = false;
  c.object->setUserPointer(&c.handle);
  AddObject(c);
}

// Out of Bullet; the record stays (with its pairs) and waits to be placed again.
void PhysicsWorld::Impl::Detach(ColliderRec& c, bool rebuildBody) {
  if (c.place == Place::Own) {
    world.removeCollisionObject(c.object.get());
    if (c.body) {
      auto& t = c.body->triggers;
      t.erase(std::remove(t.begin(), t.end(), &c), t.end());
    } else {
      wokenStatics.erase(std::remove(wokenStatics.begin(), wokenStatics.end(), &c), wokenStatics.end());
    }
    c.object.reset();
    c.btShape.reset();
  } else if (c.place == Place::Child) {
    BodyRec& b = *c.body;
    b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &c), b.solids.end());
    // The compound still points at this shape: rebuild it before the shape goes.
    if (rebuildBody) RebuildBody(b);
    c.btShape.reset();
  }
  c.place = Place::Pending;
  c.body = nullptr;
  c.childIndex = -1;
}

void PhysicsWorld::Impl::Flush() {
  if (refilterAll) Refilter();
  if (pendingBodies.empty() && pendingColliders.empty() && dirtyBodies.empty()) return;
  // Bodies first, so the colliders can find them.
  for (size_t i = 0; i < pendingBodies.size(); ++i) {
    BodyRec* b = pendingBodies[i].rec;
    if (b->used && b->gen == pendingBodies[i].gen && !b->body) BuildBody(*b);
  }
  pendingBodies.clear();
  for (size_t i = 0; i < pendingColliders.size(); ++i) {
    ColliderRec* c = pendingColliders[i].rec;
    if (c->used && c->gen == pendingColliders[i].gen && c->place == Place::Pending) PlaceCollider(*c);
  }
  pendingColliders.clear();
  for (size_t i = 0; i < dirtyBodies.size(); ++i) {
    BodyRec* b = dirtyBodies[i].rec;
    if (!b->used || b->gen != dirtyBodies[i].gen) continue;
    if (std::find_if(dirtyBodies.begin(), dirtyBodies.begin() + static_cast<long>(i), [b](const auto& d) {
          return d.rec == b;
        }) != dirtyBodies.begin() + static_cast<long>(i))
      continue;  // already rebuilt in this pass
    RebuildBody(*b);
  }
  dirtyBodies.clear();
}

// The layer matrix changed: every pair is made again through the filter.
void PhysicsWorld::Impl::Refilter() {
  refilterAll = false;
  for (auto& c : colliders)
    if (c->used && c->place == Place::Own) {
      world.removeCollisionObject(c->object.get());
      AddObject(*c);
    }
  for (auto& b : bodies)
    if (b->used && b->inWorld) RebuildBody(*b);
  if (ground) {
    world.removeCollisionObject(ground.get());
    world.addCollisionObject(ground.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  }
}

void PhysicsWorld::Impl::RemoveCollider(ColliderRec& c) {
  Collider& col = *c.collider;
  if (c.place != Place::Pending) Detach(c);
  col.physicsHandle_ = nullptr;
  const uint32_t slot = c.slot;
  const ObjectId leaving = c.id;
  FreeCollider(c);
  calls.Leave(slot, leaving);
}

void PhysicsWorld::Impl::RemoveBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  rb.physicsHandle_ = nullptr;
  if (b.body) {
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  // Its colliders find their place again at the next flush (static, or on a body above).
  std::vector<ColliderRec*> attached = b.solids;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  for (ColliderRec* c : attached) {
    Detach(*c, false);
    Queue(*c);
  }
  FreeBody(b);
}

}  // namespace bistro
