// Rigidbody: makes its object (and the colliders on it and below it) a body
// that the physics world moves. Dynamic bodies fall, get pushed and write
// their pose to the transform after each physics step; kinematic bodies
// follow their transform (or MovePosition) and push dynamic ones.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class PhysicsWorld;

// Bit flags for Rigidbody::constraints.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

enum class ForceMode {
  Force,           // newtons, over the next physics step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody final : public Component {
  BISTRO_COMPONENT(Rigidbody)
 public:
  float mass = 1;            // kg, above zero
  float drag = 0;            // linear slowing, 1/s
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;

  template <class V>
  void Fields(V& v) {
    v("mass", mass, kNonNegative);
    v("drag", drag, kNonNegative);
    v("angularDrag", angularDrag, kNonNegative);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
  }

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose: the physics world's when the body is in it, else the transform's.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports the body and its transform now.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Moves the body there during the next physics step (kinematic bodies push what they meet on the way).
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics() const;

  void* physicsHandle_ = nullptr;  // owned by the physics world
  // Kept here while the body is outside the physics world, handed over when it enters.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingTorque_{0, 0, 0};
  // MovePosition / MoveRotation targets for the next step.
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};
};

}  // namespace bistro
