// PhysicsWorld: the Bullet world's lifetime, one step, settings, the ground plane and
// the colliders and bodies coming and going (physics_world_impl.h describes the rest).
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_observer.h"
#include "engine/physics/trigger_overlap.h"

namespace bistro {

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
  world.setGravity(ToBt(settings.gravity));
  // Bullet then refreshes bounds in a step only for awake objects, so a sleeping static object
  // that is moved has to be woken before its new place counts.
  world.setForceUpdateAllAabbs(false);
  // The filter reads the matrix through this pointer, so settings.matrix is changed in place.
  // Pairs that Bullet has already accepted or refused are looked at again only through
  // refilterAll.
  filter.matrix = &settings.matrix;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&TriggerAwareNearCallback);
  groundHandle.ground = true;
}

// Members are destroyed in reverse order, so without this the records and the Bullet objects they
// own would go while `world` still lists them by raw pointer. Components can outlive the physics
// world, so their handles are cleared too, and a later Remove or Rigidbody::physics() sees null.
PhysicsWorld::Impl::~Impl() {
  // Out of Bullet before anything it points at goes.
  for (auto& c : colliders)
    if (c && c->object) world.removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b && b->body && b->inWorld) world.removeRigidBody(b->body.get());
  if (ground) world.removeCollisionObject(ground.get());
  for (auto& c : colliders)
    if (c && c->collider && c->used) c->collider->physicsHandle_ = nullptr;
  for (auto& b : bodies)
    if (b && b->rb && b->used) b->rb->physicsHandle_ = nullptr;
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncStructure();
  Flush();
  // The queue is flushed even when dt is 0, so Step(0) places new colliders without simulating.
  // Written as !(dt > 0), the test also turns away NaN, which dt <= 0 would let through; isfinite
  // stops infinity.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  SyncPoses(dt);
  {
    RawWorkTimer timer(raw);
    // With a substep limit of 0 Bullet takes a single step of exactly dt and carries no remainder
    // into the next call.
    world.stepSimulation(dt, 0, dt);
  }
  for (ColliderRec* c : wokenStatics) c->object->forceActivationState(ISLAND_SLEEPING);
  wokenStatics.clear();
  // Poses reach the transforms before the trigger calls, so handlers read this step's positions.
  // The calls come last because a handler may disable or destroy colliders.
  WriteBack();
  FindOverlaps();
  calls.Step(found);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  // Walks a copy, since an observer may unregister itself from within PhysicsWorldGone and so
  // change observers_. impl_ is still alive here, as members go only after this body has run.
  for (ColliderObserver* o : std::vector<ColliderObserver*>(observers_)) o->PhysicsWorldGone();
}

void PhysicsWorld::AddColliderObserver(ColliderObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void PhysicsWorld::RemoveColliderObserver(ColliderObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

bool PhysicsWorld::LoadSettings(const std::string& path) {
  PhysicsSettings s = impl_->settings;
  bool clean = ReadPhysicsSettings(path, s);
  // Applied even after a rejection: false tells that something was refused, not that the old
  // settings are still in force.
  ApplySettings(s);
  return clean;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& s) {
  // A non-finite gravity is refused in there, while the matrix below is still taken over.
  SetGravity(s.gravity);
  if (!(s.matrix == impl_->settings.matrix)) {
    impl_->settings.matrix = s.matrix;
    impl_->refilterAll = true;
  }
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  if (!Finite(g)) {
    Log::Error("PhysicsWorld::SetGravity: gravity must be finite; kept the current one");
    return;
  }
  impl_->settings.gravity = g;
  impl_->world.setGravity(ToBt(g));
  // Bullet's setGravity skips sleeping bodies.
  for (auto& b : impl_->bodies)
    if (b->used && b->body) {
      // Bodies with gravity off and kinematic ones keep what they have. Each built body is woken,
      // or one at rest would not react to the new gravity.
      if (b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
}

Vector3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    Log::Error("Physics::IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  // Returns when the pair already is as asked, which spares a refilter. For colliding layers and
  // ignore = true, true == false lets the change through; a repeated call compares false == false
  // and stops here.
  if (impl_->settings.matrix.Collides(a, b) == !ignore) return;
  impl_->settings.matrix.Ignore(a, b, ignore);
  impl_->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->settings.matrix.Collides(a, b); }

void PhysicsWorld::SetGroundPlane(float y) {
  if (!std::isfinite(y)) {
    Log::Error("PhysicsWorld::SetGroundPlane: the height must be finite");
    return;
  }
  ClearGroundPlane();
  Impl& m = *impl_;
  // The plane holds the points whose dot product with (0, 1, 0) is y, so y = 2 gives a floor at
  // height 2.
  m.groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), y);
  m.ground = std::make_unique<btCollisionObject>();
  m.ground->setCollisionShape(m.groundShape.get());
  m.ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  m.ground->forceActivationState(ISLAND_SLEEPING);
  m.ground->setUserPointer(&m.groundHandle);
  m.world.addCollisionObject(m.ground.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  // The plane is asleep, and Bullet skips a pair when neither side is awake, so resting bodies
  // must be woken to meet it.
  for (auto& b : m.bodies)
    if (b->used && b->body) b->body->activate(true);
}

void PhysicsWorld::ClearGroundPlane() {
  Impl& m = *impl_;
  if (!m.ground) return;
  m.world.removeCollisionObject(m.ground.get());
  // The object points at its shape without owning it, so it goes first, and only once Bullet has
  // let go of it.
  m.ground.reset();
  m.groundShape.reset();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

void PhysicsWorld::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::PhysicsStep) Step(Time::fixedDeltaTime);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
  // Normally gone already (OnDisable runs first); this covers anything left.
  for (auto& comp : object.components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physicsHandle_) Remove(*c);
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physicsHandle_) Remove(*rb);
  }
}

int PhysicsWorld::colliderCount() const { return impl_->colliderCount; }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::triggerPairCount() const { return static_cast<int>(impl_->calls.table().pairs().size()); }

// Bodies still queued are not counted. inWorld is tested before the body pointer is used, because
// that is null until the body is built.
int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (const auto& b : impl_->bodies)
    if (b->used && b->inWorld && !b->kinematic && b->body->isActive()) ++n;
  return n;
}

const RawWorkStats& PhysicsWorld::rawStats() const { return impl_->raw; }
const btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const { return impl_->world; }
void PhysicsWorld::ResetRawStats() { impl_->raw = RawWorkStats{}; }

void PhysicsWorld::Add(Collider& c) {
  if (c.physicsHandle_) return;
  ColliderRec* r = impl_->NewCollider(c);
  c.physicsHandle_ = r;
  impl_->Queue(*r);
  // Observers hear of the collider while it is still queued, before Bullet has it. The loop walks
  // observers_ itself, so an observer must not register or unregister from this call.
  for (ColliderObserver* o : observers_) o->ColliderAdded(c);
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderRec* r = Impl::RecOf(c);
  if (!r) return;
  impl_->RemoveCollider(*r);
  for (ColliderObserver* o : observers_) o->ColliderRemoved(c);
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.physicsHandle_) return;
  BodyRec* b = impl_->NewBody(rb);
  rb.physicsHandle_ = b;
  // The generation stored beside the pointer tells a queue entry from a later use of the same
  // record.
  impl_->pendingBodies.push_back({b, b->gen});
  // Colliders below that already have a place may belong to this body now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (ColliderRec* r = Impl::RecOf(*c); r && r->place != Place::Pending) {
      // Queued again rather than attached here, because the flush looks up each collider's body
      // afresh. Pending colliders are skipped above, as they already wait in that queue.
      impl_->Detach(*r);
      impl_->Queue(*r);
    }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  if (BodyRec* b = Impl::RecOf(rb)) impl_->RemoveBody(*b);
}

}  // namespace bistro
