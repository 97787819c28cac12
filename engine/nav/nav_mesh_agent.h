// NavMeshAgent: walks its object over the navigation mesh to a destination,
// steering around other agents and obstacles (DetourCrowd underneath).
//
// The crowd moves the agent once per frame (see nav_mesh.h for when); the
// agent then writes its transform's position and turns it toward its velocity
// at angularSpeed. A body on the object follows the transform (the physics
// world moves a kinematic body, and teleports a dynamic one, to it).
// Moving the transform by hand puts the agent where it was moved (its
// destination is kept).
//
// Disabling the agent takes it out of the crowd and forgets its path; the
// object stays where it is. Enabling puts it back where the transform stands.
// An agent enabled before any mesh is baked waits, destination and all, and
// starts walking once a mesh exists.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class NavMesh;
struct NavAgentState;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent final : public Component {
  BISTRO_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;           // metres per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // metres per second squared
  float radius = 0.5f;          // kept clear of other agents
  float height = 2.0f;
  float stoppingDistance = 0;   // brakes when the path's remaining length is within this
  int avoidancePriority = 50;   // 0-99: lower is more important; higher numbers step aside more
  bool updateRotation = true;   // turn the transform toward the velocity

  template <class V>
  void Fields(V& v) {
    v("speed", speed, kNonNegative);
    v("angularSpeed", angularSpeed, kNonNegative);
    v("acceleration", acceleration, kNonNegative);
    v("radius", radius, kNonNegative);
    v("height", height, kNonNegative);
    v("stoppingDistance", stoppingDistance, kNonNegative);
    v("avoidancePriority", avoidancePriority, kNonNegative);
    v("updateRotation", updateRotation);
  }

  // Not saved: the agent's run-time state.
  bool isStopped = false;  // true: brakes and stands, path kept; false: walks on

  // Sends the agent toward the nearest mesh point to `point`. False when the point is
  // not near the mesh or the agent is off it. Before a mesh is baked the destination
  // is kept for later and this returns true.
  bool SetDestination(const Vector3& point);
  // Where the agent is going (the point on the mesh once the path is known).
  Vector3 destination() const;
  // Along the path to its end; 0 without a destination, infinity while the path is
  // pending or when none could be found.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  // Partial: the path ends short of an unreachable destination (it walks as near as it can).
  // Complete also without a destination and while a path is pending.
  NavMeshPathStatus pathStatus() const;
  Vector3 velocity() const;
  bool isOnNavMesh() const;
  // Moves the agent to the nearest mesh point to `point` at once, without its path. False when none is near.
  bool Warp(const Vector3& point);
  // Forgets the destination; the agent brakes and stands.
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  NavMesh* nav() const;
  NavAgentState State() const;

  int crowdIndex_ = -1;        // slot in the crowd, -1 when out of it
  bool wantsPath_ = false;     // a destination is set and not reset
  bool sent_ = false;          // ...and handed to the crowd
  float speedCap_ = 1e30f;     // braking to rest stoppingDistance short of the path's end
  bool approaching_ = false;   // on the last stretch: straight in, no sidestepping the walls there
  // Jammed: no headway for a while among others (two people face to face in an aisle).
  // It then walks its path for a moment without minding anyone, as people squeeze past.
  float bestLeft_ = 1e30f;     // the shortest way left since the last headway
  float sinceHeadway_ = 0;     // seconds
  float squeezeFor_ = 0;       // seconds of squeezing past left
  Vector3 destination_{0, 0, 0};  // on the mesh once sent
  Vector3 asked_{0, 0, 0};        // as asked: snapped again when the mesh under it changes
  Vector3 written_{0, 0, 0};   // the position last written to the transform
  std::array<float, 6> applied_{};  // the settings the crowd has, to notice edits
};

}  // namespace bistro
