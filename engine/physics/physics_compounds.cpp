// A body's Bullet object: built, given its mass and flags, and its shape rebuilt from its
// solid colliders (one alone, or a compound of them).
#include "engine/physics/physics_world_impl.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

namespace {

constexpr float kSleepLinear = 0.1f;   // m/s: below this for two seconds, a body sleeps
constexpr float kSleepAngular = 0.1f;  // rad/s

}  // namespace

// Where a lone solid on the body's object sits in the object's axes (scaled centre).
btVector3 PhysicsWorld::Impl::SolidOffset(const BodyRec& b, const ColliderRec& c) const {
  const Transform& t = b.rb->transform();
  return ToBt(math::Inverse(t.rotation()) * (c.now.center - t.position()));
}

btTransform PhysicsWorld::Impl::LocalPose(const BodyRec& b, const ColliderShape& s) const {
  const Transform& t = b.rb->transform();
  Quaternion inv = math::Inverse(t.rotation());
  return Pose(inv * (s.center - t.position()), math::Normalize(inv * s.rotation));
}

void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  Transform& t = rb.transform();
  b.lastPos = t.position();
  b.lastRot = t.rotation();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
  info.m_startWorldTransform = Pose(b.lastPos, b.lastRot);
  b.offset = btVector3(0, 0, 0);  // as placed just above; the shape's own comes with RebuildBody
  info.m_linearDamping = 0;   // drag is applied before each step, as the game's engine does
  info.m_angularDamping = 0;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setLinearVelocity(ToBt(rb.velocity_));  // kept while the body was away
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.body->setUserPointer(&b.handle);
  b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b.layer = rb.gameObject().layer;
  MarkDirty(b);
}

float PhysicsWorld::Impl::ValidMass(BodyRec& b) {
  float m = b.rb->mass;
  if (std::isfinite(m) && m > 0) return m;
  if (!b.massWarned) {
    Log::Error(b.rb->gameObject().Path() + ": Rigidbody.mass must be above zero (is " + std::to_string(m) +
               "); using 1e-7");
    b.massWarned = true;
  }
  return 1e-7f;
}

// Mass, kinematic flag, gravity and constraints onto the built body.
void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.gravity = rb.useGravity;
  b.constraints = rb.constraints;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    float m = ValidMass(b);
    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
    body.setMassProps(m, inertia);
    body.setCollisionFlags(flags);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.updateInertiaTensor();
  int c = b.constraints;
  body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                  c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                  c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
  // Bullet applies the factors to forces only: frozen axes lose their speed here.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.gravity && !b.kinematic ? ToBt(settings.gravity) : btVector3(0, 0, 0));
  b.handle.dynamic = !b.kinematic;
}

// A new shape from the body's solids, then (back) into the world.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  if (!b.body) return;
  if (b.inWorld) {
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  btCollisionShape* shape = &emptyShape;
  b.compound.reset();
  for (ColliderRec* s : b.solids) s->childIndex = -1;
  const btVector3 wasOffset = b.offset;
  b.offset = btVector3(0, 0, 0);
  if (b.solids.size() == 1 && b.solids[0]->onBodyObject) {
    shape = b.solids[0]->btShape.get();
    b.solids[0]->childIndex = 0;
    // A character's capsule stands on its feet: no compound around it, which would cost
    // Bullet a layer of work in every pair the body is in.
    b.offset = SolidOffset(b, *b.solids[0]);
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      b.compound->addChildShape(b.solids[i]->local, b.solids[i]->btShape.get());
      b.solids[i]->childIndex = static_cast<int>(i);
    }
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  if (b.offset != wasOffset) {
    // Same object pose, the body's origin moved to where the shape now sits.
    const btTransform w = b.body->getWorldTransform();
    btTransform moved = w;
    moved.setOrigin(w.getOrigin() + w.getBasis() * (b.offset - wasOffset));
    b.body->setWorldTransform(moved);
    b.body->setInterpolationWorldTransform(moved);
  }
  b.handle.solidless = b.solids.empty();
  b.handle.layer = b.layer;
  ApplyBodySettings(b);
  world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  if (!b.kinematic) b.body->activate(true);
  b.inWorld = true;
}

}  // namespace bistro
