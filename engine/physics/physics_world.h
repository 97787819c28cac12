// PhysicsWorld: the Bullet world behind the colliders and bodies of one World.
//
// It is created (world.GetSystem<PhysicsWorld>()) when the first collider or
// body is enabled, and runs once per fixed step, after FixedUpdate:
//   1. colliders and bodies enabled since the last step enter the Bullet world;
//      kinematic bodies and colliders without a body take their transforms'
//      poses (a transform moved by game code moves its collider), dynamic
//      bodies moved by game code are teleported;
//   2. Bullet steps Time::fixedDeltaTime (one substep, gravity -9.81 y);
//   3. dynamic bodies write their poses to their transforms;
//   4. trigger calls go out (see below).
//
// Triggers. A pair of colliders overlaps as a trigger pair when at least one
// of them is a trigger, at least one has a Rigidbody (on its object or an
// ancestor: attachedRigidbody), they belong to different bodies and their
// layers collide. Overlaps come from Bullet's own collision pass in the step,
// which runs before bodies move: for dynamic bodies they are those of the pose
// at the start of the step; kinematic bodies and static colliders are placed
// before the step, so theirs are exact. After each step, in the order of the
// pairs sorted by (collider A creation order, collider B creation order):
//   OnTriggerEnter(other)  once, in the step the overlap begins;
//   OnTriggerStay(other)   in each later step while it goes on;
//   OnTriggerExit(other)   in the step it ends.
// Each collider's own object's layer counts (for the solid colliders of one
// body against other solids, the body's object's layer). A collider finds its
// body when it is enabled: moving it under another body counts from its next
// enable.
// Each call goes to every enabled component of the collider's own object
// (not to the body's object when the collider sits on a child of it), first
// A's object with other = B, then B's with other = A.
// A disabled body leaves at once; its colliders stay, from the next step on as
// static colliders (or parts of a body above it).
// A collider that is disabled, deactivated or destroyed leaves the Bullet world
// at once, and its pairs get OnTriggerExit at that moment, from within its
// OnDisable (the leaving side's object hears it only when it stays active,
// that is when just the collider was disabled or destroyed). trigger_calls.h
// says what happens when a call itself disables or destroys colliders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_stats.h"
#include "engine/core/world_system.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody.h"

class btDiscreteDynamicsWorld;

namespace bistro {

class Collider;
class ColliderObserver;

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Reads physics_settings.h's format; false (and errors logged) when something was rejected.
  bool LoadSettings(const std::string& path);
  void ApplySettings(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const;

  void SetGravity(const Vector3& g);
  Vector3 gravity() const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // An endless static floor at height y for bodies to land on. Queries and
  // triggers do not see it: use a static BoxCollider for a floor they should.
  void SetGroundPlane(float y);
  void ClearGroundPlane();

  // One physics step of dt seconds, as described above. The frame loop calls it
  // in FramePhase::PhysicsStep with Time::fixedDeltaTime.
  void Step(float dt);

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               int layerMask = Physics::kAllLayers, bool queryTriggers = false);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = Physics::kAllLayers,
                                       bool queryTriggers = true);

  // Tells `observer` of every collider that enters or leaves this world from now on
  // (collider_observer.h); removed again before the observer goes away.
  void AddColliderObserver(ColliderObserver& observer);
  void RemoveColliderObserver(ColliderObserver& observer);

  int colliderCount() const;     // enabled colliders
  int bodyCount() const;         // enabled rigid bodies
  int triggerPairCount() const;  // trigger pairs overlapping after the last step
  int awakeBodyCount() const;    // dynamic bodies in the Bullet world that are not asleep

  // Time spent inside Bullet's stepSimulation alone, summed since the last reset.
  const RawWorkStats& rawStats() const;
  // The Bullet world itself, to be read only (the benchmarks build the same world by hand from it).
  const btDiscreteDynamicsWorld& bulletWorld() const;
  void ResetRawStats();

  void OnPhase(FramePhase phase, World& world) override;
  void OnObjectDestroyed(GameObject& object) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  // Rigidbody's view of its body in Bullet (built first if it is still queued).
  // Each returns false when the body is not in this world.
  bool BodyVelocity(const Rigidbody& rb, Vector3& linear, Vector3& angular);
  bool SetBodyVelocity(Rigidbody& rb, const Vector3* linear, const Vector3* angular);
  bool AddBodyForce(Rigidbody& rb, const Vector3& amount, ForceMode mode, bool torque);
  bool BodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation);
  bool TeleportBody(Rigidbody& rb);  // to its transform's pose
  bool BodySleeping(const Rigidbody& rb, bool& sleeping);
  bool WakeBody(Rigidbody& rb);

  std::unique_ptr<Impl> impl_;
  std::vector<ColliderObserver*> observers_;
};

}  // namespace bistro
