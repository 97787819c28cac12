/*
 * Passes a body's reads, velocity changes, forces and teleports on to the physics world while the
 * component has a record there. Enabling creates that record and disabling gives it up. When the
 * world does not answer, velocities come from the component's own copies and poses from the
 * transform. MovePosition and MoveRotation call nothing: they leave a target and a flag for the
 * next step.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace bistro {

// A handle may belong to a body that is not in the world, so callers also check what the
// PhysicsWorld call returns.
PhysicsWorld* Rigidbody::physics() const {
  return physicsHandle_ ? world().FindSystem<PhysicsWorld>() : nullptr;
}

void Rigidbody::OnEnable() { world().GetSystem<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* p = world().FindSystem<PhysicsWorld>()) p->Remove(*this);
}

Vector3 Rigidbody::velocity() const {
  Vector3 v, w;
  if (auto* p = physics(); p && p->BodyVelocity(*this, v, w)) return v;
  return velocity_;
}

Vector3 Rigidbody::angularVelocity() const {
  Vector3 v, w;
  if (auto* p = physics(); p && p->BodyVelocity(*this, v, w)) return w;
  return angularVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // The null pointer marks the part that is not being set. velocity_ is written only when the
  // world did not take the value.
  if (auto* p = physics(); p && p->SetBodyVelocity(*this, &v, nullptr)) return;
  velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (auto* p = physics(); p && p->SetBodyVelocity(*this, nullptr, &w)) return;
  angularVelocity_ = w;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (auto* p = physics()) p->AddBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (auto* p = physics()) p->AddBodyForce(*this, torque, mode, true);
}

Vector3 Rigidbody::position() const {
  Vector3 pos;
  Quaternion rot;
  if (auto* p = physics(); p && p->BodyPose(*this, pos, rot)) return pos;
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  Vector3 pos;
  Quaternion rot;
  if (auto* p = physics(); p && p->BodyPose(*this, pos, rot)) return rot;
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& pos) {
  // The transform goes first, because TeleportBody takes its target pose from it.
  transform().SetPosition(pos);
  if (auto* p = physics()) p->TeleportBody(*this);
}

void Rigidbody::SetRotation(const Quaternion& rot) {
  transform().SetRotation(rot);
  if (auto* p = physics()) p->TeleportBody(*this);
}

void Rigidbody::MovePosition(const Vector3& pos) {
  movePosition_ = pos;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rot) {
  moveRotation_ = rot;
  hasMoveRotation_ = true;
}

bool Rigidbody::IsSleeping() const {
  bool sleeping = false;
  if (auto* p = physics(); p && p->BodySleeping(*this, sleeping)) return sleeping;
  return false;
}

void Rigidbody::WakeUp() {
  if (auto* p = physics()) p->WakeBody(*this);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Rigidbody)
