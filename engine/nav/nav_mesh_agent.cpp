/*
 * Holds what an agent has been asked to do and leaves the walking to the world's NavMesh, a friend
 * of the class that works on the same private fields. Two flags carry the request: wantsPath_ says
 * a destination is set, sent_ that the crowd has it. Path queries weigh those flags before the
 * crowd's state, which is fetched anew through State() on each call.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace bistro {

NavMesh* NavMeshAgent::nav() const { return world().FindSystem<NavMesh>(); }

void NavMeshAgent::OnEnable() {
  wantsPath_ = sent_ = false;
  speedCap_ = 1e30f;
  // Seeds the last written position, so the spot the object is enabled at doesn't look like a move
  // by hand.
  written_ = transform().position();
  world().GetSystem<NavMesh>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavMesh* n = nav()) n->RemoveAgent(*this);
  wantsPath_ = sent_ = false;
  speedCap_ = 1e30f;
}

bool NavMeshAgent::SetDestination(const Vector3& point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    Log::Warn("agent " + gameObject().Path() + ": SetDestination to a point that is not finite is ignored");
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warn("agent " + gameObject().Path() + ": SetDestination on a disabled or inactive agent is ignored");
    return false;
  }
  NavMesh* n = nav();
  // A destination kept here leaves sent_ false, so pathPending() is true and remainingDistance()
  // infinite until it is handed over.
  if (!n || !n->isBaked() || crowdIndex_ < 0) {
    destination_ = asked_ = point;  // no mesh yet: walks there once one is baked
    wantsPath_ = true;
    sent_ = false;
    return true;
  }
  if (!State().onMesh) return false;
  // SendDestination gets only the agent, so the fields must hold the new point first; on refusal
  // the old pair returns and the earlier goal stands.
  const Vector3 before = destination_, askedBefore = asked_;
  destination_ = asked_ = point;
  if (!n->SendDestination(*this)) {
    destination_ = before;
    asked_ = askedBefore;
    return false;
  }
  wantsPath_ = true;
  return true;
}

Vector3 NavMeshAgent::destination() const { return wantsPath_ ? destination_ : transform().position(); }

NavAgentState NavMeshAgent::State() const {
  const NavMesh* n = nav();
  return n ? n->StateOf(*this) : NavAgentState{};
}

float NavMeshAgent::remainingDistance() const {
  // Infinity keeps a test such as remainingDistance() <= stoppingDistance from passing before a
  // path exists.
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!wantsPath_) return 0;
  if (pathPending()) return kUnknown;
  if (!State().hasPath) return kUnknown;
  return nav()->RemainingDistance(*this);
}

bool NavMeshAgent::hasPath() const { return wantsPath_ && State().hasPath; }

bool NavMeshAgent::pathPending() const { return wantsPath_ && (!sent_ || State().pending); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  // Pending must be ruled out first: a path still being searched has no hasPath yet and would read
  // as PathInvalid below.
  if (!wantsPath_ || pathPending()) return NavMeshPathStatus::PathComplete;
  const NavAgentState s = State();
  if (s.failed || !s.hasPath) return NavMeshPathStatus::PathInvalid;
  return s.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::velocity() const { return State().velocity; }

bool NavMeshAgent::isOnNavMesh() const { return State().onMesh; }

bool NavMeshAgent::Warp(const Vector3& point) {
  NavMesh* n = nav();
  if (!n || !isActiveAndEnabled()) return false;
  return n->Warp(*this, point);
}

void NavMeshAgent::ResetPath() {
  NavMesh* n = nav();
  if (n) n->StopAgent(*this);
  // Clearing the flags also drops a destination still waiting for a bake.
  wantsPath_ = sent_ = false;
  speedCap_ = 1e30f;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::NavMeshAgent)
