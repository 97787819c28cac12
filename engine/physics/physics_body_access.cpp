// Rigidbody's view of its body in Bullet: velocities, forces, pose, teleports and sleep.
#include "engine/physics/physics_world_impl.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

// Returns the body only once it is in the Bullet world. A record still waiting is flushed first,
// so a call made right after enabling works without waiting for a step; null means there is no
// usable body.
btRigidBody* PhysicsWorld::Impl::BuiltBody(const Rigidbody& rb) {
  BodyRec* b = RecOf(rb);
  if (b && !b->inWorld) {
    Flush();
    // Looked up afresh, since the flush may have changed the record.
    b = RecOf(rb);
  }
  return b && b->inWorld ? b->body.get() : nullptr;
}

bool PhysicsWorld::BodyVelocity(const Rigidbody& rb, Vector3& linear, Vector3& angular) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  linear = FromBt(body->getLinearVelocity());
  angular = FromBt(body->getAngularVelocity());
  return true;
}

// A null pointer leaves that velocity alone, and a non-finite value is skipped; false means only
// that no body exists.
bool PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3* linear, const Vector3* angular) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  // The factor is 0 on frozen axes: with y frozen, (1, 2, 3) becomes (1, 0, 3).
  if (linear && Finite(*linear)) body->setLinearVelocity(ToBt(*linear) * body->getLinearFactor());
  if (angular && Finite(*angular)) body->setAngularVelocity(ToBt(*angular) * body->getAngularFactor());
  // A sleeping body would not move with its new velocity until woken.
  if (!rb.isKinematic) body->activate(true);
  return true;
}

bool PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vector3& amount, ForceMode mode, bool torque) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  if (body->isStaticOrKinematicObject() || !Finite(amount)) return true;
  const btVector3 a = ToBt(amount);
  // Bullet stores the inverse mass; 0 there means immovable.
  const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
  if (!torque) {
    switch (mode) {
      case ForceMode::Force: body->applyCentralForce(a); break;
      // Bullet divides by mass, so multiplying first cancels it: 10 on a mass of 2 applies 20 and
      // accelerates by 10.
      case ForceMode::Acceleration: body->applyCentralForce(a * mass); break;
      case ForceMode::Impulse: body->applyCentralImpulse(a); break;
      case ForceMode::VelocityChange: body->applyCentralImpulse(a * mass); break;
    }
  } else {
    const btMatrix3x3& invI = body->getInvInertiaTensorWorld();
    // A body without solids has zero inverse inertia, which cannot be inverted.
    const bool invertible = std::fabs(invI.determinant()) > 1e-20f;
    switch (mode) {
      case ForceMode::Force: body->applyTorque(a); break;
      case ForceMode::Impulse: body->applyTorqueImpulse(a); break;
      case ForceMode::Acceleration:
        if (invertible) body->applyTorque(invI.inverse() * a);
        break;
      case ForceMode::VelocityChange:
        // Added directly, so no inertia is needed; frozen axes gain nothing.
        body->setAngularVelocity(body->getAngularVelocity() + a * body->getAngularFactor());
        break;
    }
  }
  body->activate(true);
  return true;
}

bool PhysicsWorld::BodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  // The body's origin sits at its shape, so the offset is taken out to get the object's position.
  position = ObjectOrigin(body->getWorldTransform(), Impl::RecOf(rb)->offset);
  rotation = FromBt(body->getWorldTransform().getRotation());
  return true;
}

bool PhysicsWorld::TeleportBody(Rigidbody& rb) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  BodyRec& b = *Impl::RecOf(rb);
  const Transform& t = rb.transform();
  b.lastPos = t.position();
  b.lastRot = t.rotation();
  // A non-finite pose is kept away from Bullet.
  if (!Finite(b.lastPos) || !Finite(b.lastRot)) return true;
  body->setWorldTransform(Pose(b.lastPos, b.lastRot, b.offset));
  // The interpolation pose moves too, or Bullet would still hold the old place there.
  body->setInterpolationWorldTransform(body->getWorldTransform());
  // Refreshes the broadphase box now, so queries before the next step find the body here.
  impl_->world.updateSingleAabb(body);
  if (!rb.isKinematic) body->activate(true);
  return true;
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb, bool& sleeping) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  // Kinematic bodies have deactivation disabled, so they don't fall asleep.
  sleeping = !body->isActive();
  return true;
}

bool PhysicsWorld::WakeBody(Rigidbody& rb) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  if (!rb.isKinematic) body->activate(true);
  return true;
}

}  // namespace bistro
