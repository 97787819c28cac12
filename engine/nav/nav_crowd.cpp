#include "engine/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh_data.h"

namespace bistro {

namespace {

constexpr float kMaxAgentRadius = 2.0f;  // sizes the crowd's neighbour grid; bigger agents still work
constexpr int kMaxCorners = 32;

dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.steers ? p.maxAcceleration : 0;
  d.maxSpeed = p.steers ? p.maxSpeed : 0;
  // On the last stretch it looks for no neighbours at all, so it is not pushed off its
  // end by someone sitting or standing next to it (bar seats can be closer than two radii).
  d.collisionQueryRange = p.avoids || !p.steers ? std::max(p.radius * 12.0f, 3.0f) : 0.01f;
  d.pathOptimizationRange = std::max(p.radius * 30.0f, 10.0f);
  d.separationWeight = p.steers ? p.separationWeight : 0;
  // On the last stretch (avoids off) an agent no longer keeps its distance
  // from neighbours either: pushed apart, two agents heading for seats side by
  // side would each stop short of their own.
  d.updateFlags = p.steers ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                 (p.avoids ? DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION : 0)
                           : 0;
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

NavCrowd::NavCrowd(NavMeshData& data) : data_(data) {}

// dtFreeCrowd accepts null, so a crowd that was never allocated needs no special case.
NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

bool NavCrowd::Init(int capacity) {
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, data_.mesh())) return false;
  capacity_ = capacity;
  // Adaptive sampling at DetourCrowd's "good" quality (7 x 2 x 3). Coarser ones ("medium"
  // 5 x 2 x 2 saves about a tenth of the crowd's update for 35 agents) leave agents stuck in
  // the lanes of a crowded room (NavMeshAgentTest.ManyAgentsAllFindRoomInTheCrowd).
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  return true;
}

int NavCrowd::Add(const Vector3& position, const NavAgentParams& params) {
  const float p[3] = {position.x, position.y, position.z};
  const dtCrowdAgentParams d = ToDetour(params);
  return crowd_->addAgent(p, &d);
}

void NavCrowd::Remove(int slot) {
  // The range test lets a caller pass the -1 of a failed Add without effect.
  if (slot >= 0 && slot < capacity_) crowd_->removeAgent(slot);
}

void NavCrowd::SetParams(int slot, const NavAgentParams& params) {
  const dtCrowdAgentParams d = ToDetour(params);
  crowd_->updateAgentParameters(slot, &d);
}

bool NavCrowd::MoveTo(int slot, uint32_t poly, const Vector3& target) {
  const float p[3] = {target.x, target.y, target.z};
  return crowd_->requestMoveTarget(slot, poly, p);
}

void NavCrowd::Stop(int slot) { crowd_->resetMoveTarget(slot); }

// Velocities are cleared even when the disc has not moved, so that agents predicting collisions
// see it as standing still.
void NavCrowd::Pin(int slot, const Vector3& position) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  if (!ag || !ag->active) return;
  const float p[3] = {position.x, position.y, position.z};
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  // The limit is a squared distance: 1e-8 is 0.1 mm. Height is ignored, and the mesh search below
  // is spared for discs nobody pushed.
  if (dtVdist2DSqr(ag->npos, p) < 1e-8f) return;
  Vector3 onMesh;
  uint32_t poly = 0;
  if (!data_.Nearest(position, {0.5f, 1.0f, 0.5f}, onMesh, &poly)) return;
  const float q[3] = {onMesh.x, onMesh.y, onMesh.z};
  // Corridor and position change together: the corridor must start at the polygon under the agent,
  // or the next step would move it from the old one.
  ag->corridor.reset(poly, q);
  dtVcopy(ag->npos, q);
}

void NavCrowd::Update(float dt, RawWorkStats& raw) {
  RawWorkTimer timer(raw);
  crowd_->update(dt, nullptr);
}

NavAgentState NavCrowd::State(int slot) const {
  NavAgentState s;
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  // A free slot yields the default state, with zero vectors and every flag false.
  if (!ag || !ag->active) return s;
  s.position = V(ag->npos);
  s.velocity = V(ag->vel);
  s.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
  s.pathEnd = V(ag->corridor.getTarget());
  const bool hasCorridor = ag->corridor.getPathCount() > 0;
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      s.hasPath = hasCorridor;
      break;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      s.pending = true;
      // After a new MoveTo there is no path until the search is answered, even if an older
      // corridor is left; only a replan by the crowd itself keeps hasPath true.
      s.hasPath = ag->targetReplan && hasCorridor;  // walks the old path meanwhile
      break;
    case DT_CROWDAGENT_TARGET_FAILED:
      s.failed = true;
      break;
    default:
      break;
  }
  s.partial = ag->partial;
  return s;
}

// Pulls a straight path through the slot's polygon corridor and adds up its legs; 0 without an
// active agent or a corridor.
float NavCrowd::RemainingDistance(int slot) const {
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  if (!ag || !ag->active || ag->corridor.getPathCount() == 0) return 0;
  float corners[kMaxCorners * 3];
  int n = 0;
  const dtStatus st = data_.query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                      ag->corridor.getPathCount(), corners, nullptr, nullptr, &n,
                                                      kMaxCorners);
  if (dtStatusFailed(st) || n == 0) return std::sqrt(dtVdistSqr(ag->npos, ag->corridor.getTarget()));
  float length = 0;
  for (int i = 1; i < n; ++i) length += std::sqrt(dtVdistSqr(&corners[3 * (i - 1)], &corners[3 * i]));
  // A full buffer means the path may go on past the last corner, so the rest is counted as one
  // straight line, which can come out shorter than the real way.
  if (n == kMaxCorners) length += std::sqrt(dtVdistSqr(&corners[3 * (n - 1)], ag->corridor.getTarget()));
  return length;
}

}  // namespace bistro
