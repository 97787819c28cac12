/*
 * Keeps a baked mesh, the crowd that walks on it and the registered agents and obstacles in step.
 * In each Tweens phase OnPhase rebuilds changed tiles, places moved obstacles, hands changed
 * agents to the crowd, steps it and writes the results back to the transforms. Agents and
 * obstacles hold handles (crowdIndex_, disc slots, carveRef_) into the current crowd and mesh, so
 * these must be given up before either is replaced. A full crowd is replaced by one twice the
 * size, which places everybody anew. Any change to the mesh raises replanAll_, which makes
 * SyncAgent send the destinations again in the same frame.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_collider_tracker.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace bistro {

namespace {

constexpr int kFirstCrowdCapacity = 128;
constexpr int kMaxCrowdCapacity = 8192;
const Vector3 kPlaceExtents{4.0f, 3.0f, 4.0f};  // how far off the mesh a position or destination may be
constexpr float kMovedByHand = 0.01f;          // metres (x/z) between what we wrote and what we find
constexpr int kMaxDiscs = 8;
constexpr float kNoCap = 1e30f;
constexpr float kJamHeadway = 0.2f;     // metres nearer the end that count as headway
constexpr float kJamSeconds = 2.0f;     // without headway: jammed
constexpr float kSqueezeSeconds = 1.5f; // then walks on without minding the others this long

// The finite test comes first because clamping a NaN would give the NaN back.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

NavAgentParams ParamsOf(const NavMeshAgent& a, float speedCap, bool approaching) {
  NavAgentParams p;
  p.avoids = !approaching;
  p.radius = Sane(a.radius, 0.01f, 50.0f, 0.5f);
  p.height = Sane(a.height, 0.01f, 100.0f, 2.0f);
  // A stopped agent comes in with a cap of 0, which holds it in place without dropping its path.
  p.maxSpeed = std::min(speedCap, Sane(a.speed, 0, 1000, 3.5f));
  p.maxAcceleration = Sane(a.acceleration, 0, 100000, 8.0f);
  // Less important agents (higher numbers) keep away from others harder, so they are the ones that step aside.
  p.separationWeight = 0.5f + 3.0f * static_cast<float>(std::clamp(a.avoidancePriority, 0, 99)) / 99.0f;
  return p;
}

// What SyncAgent compares to see whether the crowd needs new parameters. WriteBack reads the
// radius at index 0 and the acceleration at index 3, so the order matters. `steers` is missing
// because ParamsOf leaves it true.
std::array<float, 6> Applied(const NavAgentParams& p) {
  return {p.radius, p.height, p.maxSpeed, p.maxAcceleration, p.separationWeight, p.avoids ? 1.0f : 0.0f};
}

}  // namespace

NavMesh::NavMesh() : tracker_(std::make_unique<NavColliderTracker>()) {}

NavMesh::~NavMesh() {
  // Agents outliving the system (never in a running world) must not point at it.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) {
    o->isPlaced_ = false;
    o->carveRef_ = 0;
    o->discs_.clear();
  }
}

bool NavMesh::isBaked() const { return data_ != nullptr; }

const dtNavMesh* NavMesh::detourMesh() const { return data_ ? data_->mesh() : nullptr; }
const dtCrowd* NavMesh::detourCrowd() const { return crowd_ ? crowd_->detour() : nullptr; }

int NavMesh::polygonCount() const { return data_ ? data_->polygonCount() : 0; }

bool NavMesh::Fail(const std::string& why) {
  lastError_ = why;
  // A level nobody can walk on is a broken asset: the program stops with the message.
  Resources::ReportFatal({why});
  return false;
}

bool NavMesh::Bake(GameObject& levelRoot, std::string levelName) {
  if (levelName.empty()) levelName = levelRoot.name;
  const std::string level = "level " + levelName + ": ";
  NavGeometry geometry = CollectNavGeometry(levelRoot);
  for (const std::string& w : geometry.warnings) Log::Warn(level + w);
  if (geometry.colliderCount == 0 && geometry.hiddenCount > 0)
    return Fail(level + "nothing to walk on: every one of its " + std::to_string(geometry.hiddenCount) +
                " nav-static colliders is inactive or disabled");
  if (geometry.colliderCount == 0) return Fail(level + "nothing to walk on: no nav-static floor collider");

  // Built on the side: the mesh in use is replaced only once the new one is complete.
  auto data = std::make_unique<NavMeshData>();
  std::string why;
  switch (data->Build(geometry, settings, why)) {
    case NavMeshData::Result::NoFloor:
      return Fail(level + "nothing to walk on: the " + std::to_string(geometry.colliderCount) +
                  " nav-static colliders leave no floor an agent of radius " + std::to_string(settings.agentRadius) +
                  " and height " + std::to_string(settings.agentHeight) + " can stand on");
    case NavMeshData::Result::Failed:
      return Fail(level + "the navigation mesh could not be built: " + why);
    case NavMeshData::Result::Built:
      break;
  }

  // The order matters: obstacles are lifted while the crowd and mesh that gave out their handles
  // still exist, and the crowd goes before the mesh data it holds a reference to.
  for (NavMeshObstacle* o : obstacles_) LiftObstacle(*o);
  crowd_.reset();
  data_ = std::move(data);
  levelName_ = std::move(levelName);
  // Cleared before RebuildCrowd, so that a message from there stays readable.
  lastError_.clear();
  tileRebuilds_ = 0;
  tracker_->Follow(levelRoot);
  RebuildCrowd(kFirstCrowdCapacity);
  return true;
}

void NavMesh::Clear() {
  for (NavMeshObstacle* o : obstacles_) LiftObstacle(*o);
  // The agents stay registered and keep wantsPath_ and asked_, so a later Bake places them and
  // sends them on.
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->sent_ = false;  // handed to the next mesh
  }
  crowd_.reset();
  data_.reset();
  tracker_->Stop();
  levelName_.clear();
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  // A miss leaves the distance infinite, so comparing hits by distance works without looking at
  // `hit`.
  hit.distance = std::numeric_limits<float>::infinity();
  if (!data_ || !Finite(point) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
  Vector3 onMesh;
  if (!data_->Nearest(point, Vector3(maxDistance), onMesh)) return false;
  const float d = math::Distance(point, onMesh);
  // The search takes an extent per axis, so a corner of it lies farther away than maxDistance:
  // with 1, a point off by (0.9, 0, 0.9) is about 1.27 away and is refused.
  if (d > maxDistance) return false;
  hit.position = onMesh;
  hit.distance = d;
  hit.hit = true;
  return true;
}

// ---------------------------------------------------------------- crowd

void NavMesh::RebuildCrowd(int capacity) {
  // Disc slots belong to the old crowd, so they are given back before it goes.
  for (NavMeshObstacle* o : obstacles_) LiftObstacle(*o);
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  crowd_.reset();
  if (!data_) return;
  auto crowd = std::make_unique<NavCrowd>(*data_);
  if (!crowd->Init(capacity)) {
    lastError_ = "level " + levelName_ + ": the crowd of " + std::to_string(capacity) + " agents could not be set up";
    Log::Error(lastError_);
    return;
  }
  crowd_ = std::move(crowd);
  // Placing an agent can itself fill the crowd and start a nested, larger rebuild that places
  // everybody. The outer loops then go on harmlessly, as whatever has a slot or is marked placed
  // is skipped.
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) PlaceAgent(*a);
  for (NavMeshObstacle* o : std::vector<NavMeshObstacle*>(obstacles_)) PlaceObstacle(*o);
}

// Doubles from 128 up to 8192. After true, every slot number a caller still holds is out of date,
// and PlaceAgent and PlaceObstacle return at once for that reason.
bool NavMesh::GrowCrowd() {
  const int capacity = crowd_ ? crowd_->capacity() : kFirstCrowdCapacity;
  if (capacity >= kMaxCrowdCapacity) return false;
  RebuildCrowd(capacity * 2);
  return true;
}

void NavMesh::AddAgent(NavMeshAgent& agent) {
  // Listed before it is placed: if the crowd is full, the rebuild goes through agents_ and has to
  // find this agent there. Adding it twice does not list it twice.
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  PlaceAgent(agent);
}

void NavMesh::RemoveAgent(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->Remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMesh::PlaceAgent(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  const Vector3 at = agent.transform().position();
  Vector3 onMesh = at;
  const bool near = Finite(at) && data_->Nearest(at, kPlaceExtents, onMesh);
  if (!near) {
    Log::Warn("agent " + agent.gameObject().Path() + ": no navigation mesh near where it stands; it waits to be moved");
    // It still takes a slot, at its own position or at the origin, while its transform is left
    // alone. Moving it by more than kMovedByHand makes SyncAgent try again.
    onMesh = Finite(at) ? at : Vector3(0);
  }
  const NavAgentParams params = ParamsOf(agent, agent.isStopped ? 0.0f : agent.speedCap_, agent.approaching_);
  const int slot = crowd_->Add(onMesh, params);
  if (slot < 0) {
    if (!GrowCrowd())
      Log::Error("agent " + agent.gameObject().Path() + ": the crowd is full (" + std::to_string(kMaxCrowdCapacity) +
                 " agents)");
    return;  // the rebuilt crowd placed it
  }
  agent.crowdIndex_ = slot;
  agent.applied_ = Applied(params);
  if (near) agent.transform().SetPosition(onMesh);
  // Read back from the transform and not copied from onMesh, so that SyncAgent compares like with
  // like and does not take rounding under a parent for a move.
  agent.written_ = agent.transform().position();
  agent.sent_ = false;
  if (agent.wantsPath_ && !SendDestination(agent)) {
    Log::Warn("agent " + agent.gameObject().Path() + ": its destination is not near the navigation mesh");
    // Given up here, otherwise SyncAgent would search for it again every frame.
    agent.wantsPath_ = false;
  }
}

bool NavMesh::SendDestination(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return false;
  Vector3 target;
  uint32_t poly = 0;
  // Starts from asked_, the point as requested, and not from the snapped destination_, so a replan
  // on a changed mesh can end nearer to what was wanted.
  if (!data_->Nearest(agent.asked_, kPlaceExtents, target, &poly)) return false;
  if (!crowd_->MoveTo(agent.crowdIndex_, poly, target)) return false;
  agent.destination_ = target;
  agent.sent_ = true;
  // The jam watch and the braking cap belong to the previous path; an old cap of 0 would keep the
  // agent from setting off.
  agent.bestLeft_ = kNoCap;
  agent.sinceHeadway_ = 0;
  agent.speedCap_ = kNoCap;
  return true;
}

bool NavMesh::Warp(NavMeshAgent& agent, const Vector3& point) {
  if (!data_ || !crowd_ || !Finite(point)) return false;
  Vector3 onMesh;
  // Checked before anything is given up, so a failed warp leaves the agent where it was, with its
  // path.
  if (!data_->Nearest(point, kPlaceExtents, onMesh)) return false;
  // PlaceAgent ignores an agent that has a slot, so the old one goes first. With wantsPath_
  // cleared it sends no destination either.
  if (agent.crowdIndex_ >= 0) crowd_->Remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.wantsPath_ = agent.sent_ = false;
  agent.speedCap_ = kNoCap;
  agent.transform().SetPosition(onMesh);
  PlaceAgent(agent);
  return agent.crowdIndex_ >= 0;
}

void NavMesh::StopAgent(NavMeshAgent& agent) {
  // Touches the crowd only: while wantsPath_ stays set, the next replan sends the agent off again.
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->Stop(agent.crowdIndex_);
}

NavAgentState NavMesh::StateOf(const NavMeshAgent& agent) const {
  return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->State(agent.crowdIndex_) : NavAgentState{};
}

float NavMesh::RemainingDistance(const NavMeshAgent& agent) const {
  // 0 also stands for an agent without a slot, so on its own it does not prove arrival.
  return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->RemainingDistance(agent.crowdIndex_) : 0.0f;
}

void NavMesh::SyncAgent(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) {
    PlaceAgent(agent);  // a crowd that was full has room again after a rebuild
    if (agent.crowdIndex_ < 0) return;
  }
  const Vector3 at = agent.transform().position();
  // Height is left out of the distance, so a change in y alone is not a move. The Finite test is
  // needed as well, since a NaN distance compares false.
  if (FlatDistance(at, agent.written_) > kMovedByHand || !Finite(at)) {
    // Moved by hand (or by a parent): the agent goes on from there.
    crowd_->Remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    PlaceAgent(agent);
    if (agent.crowdIndex_ < 0) return;
  }
  const NavAgentParams p = ParamsOf(agent, agent.isStopped ? 0.0f : agent.speedCap_, agent.approaching_);
  const std::array<float, 6> now = Applied(p);
  if (now != agent.applied_) {
    crowd_->SetParams(agent.crowdIndex_, p);
    agent.applied_ = now;
  }
  if (agent.wantsPath_ && (!agent.sent_ || replanAll_)) SendDestination(agent);
}

// Copies the crowd's result to the transform and works out speedCap_ and approaching_, which reach
// the crowd through ParamsOf in the next frame's SyncAgent.
void NavMesh::WriteBack(NavMeshAgent& agent, float dt) {
  if (agent.crowdIndex_ < 0) return;
  const NavAgentState s = crowd_->State(agent.crowdIndex_);
  if (!s.onMesh) return;
  Transform& t = agent.transform();
  t.SetPosition(s.position);
  agent.written_ = t.position();
  const Vector3 flat(s.velocity.x, 0, s.velocity.z);
  // Almost at rest, the direction of the velocity means little, so the agent keeps its heading.
  if (agent.updateRotation && math::Magnitude(flat) > 0.05f) {
    const float turn = Sane(agent.angularSpeed, 0, 1e6f, 120.0f) * dt;
    t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(flat), turn));
  }
  // The path's end in reach: steering around walls there would only make it circle the point.
  const float toEnd = math::Distance(s.position, s.pathEnd);
  const bool walking = agent.wantsPath_ && s.hasPath && !agent.isStopped;
  const float left = walking ? crowd_->RemainingDistance(agent.crowdIndex_) : 0.0f;
  // Nearer than this, standing still is arrival and not a jam, so the watch is reset.
  if (walking && std::isfinite(left) && left > agent.stoppingDistance + kJamHeadway) {
    // With a best of 5.0, only less than 4.8 counts as headway; 4.9 lets the clock run on. After 2
    // seconds of that the agent may squeeze for 1.5, and the next watch starts from where it now
    // stands, even if that is farther off.
    if (left < agent.bestLeft_ - kJamHeadway) {
      agent.bestLeft_ = left;
      agent.sinceHeadway_ = 0;
    } else if ((agent.sinceHeadway_ += dt) >= kJamSeconds) {
      agent.squeezeFor_ = kSqueezeSeconds;
      agent.sinceHeadway_ = 0;
      agent.bestLeft_ = left;
    }
  } else {
    agent.bestLeft_ = kNoCap;
    agent.sinceHeadway_ = 0;
  }
  agent.squeezeFor_ = std::max(0.0f, agent.squeezeFor_ - dt);
  // Either reason switches avoidance off in ParamsOf. With a radius of 0.5 the last stretch begins
  // 1 metre from the path's end.
  agent.approaching_ = agent.wantsPath_ && s.hasPath && (toEnd <= 2 * agent.applied_[0] || agent.squeezeFor_ > 0);
  // Brakes along v = sqrt(2 a d) so as to come to rest stoppingDistance short of the end; the path stays.
  float cap = kNoCap;
  const float stop = agent.stoppingDistance;
  if (agent.wantsPath_ && stop > 0 && s.hasPath) {
    const float a = agent.applied_[3];
    const float v = math::Magnitude(s.velocity);
    // The straight distance cannot exceed the path's length, so this opens in time. At speed 3.5
    // and acceleration 8 braking takes about 0.77 metres, so the cap is looked at from about 1.27
    // before the stopping point.
    if (toEnd <= stop + (a > 0 ? v * v / (2 * a) : 0) + 0.5f) {
      const float beyondStop = crowd_->RemainingDistance(agent.crowdIndex_) - stop;
      // With acceleration 8 and 0.25 metres to go the cap is 2. Without acceleration there is no
      // braking curve, only a halt at the stopping distance.
      cap = beyondStop <= 0 ? 0 : a > 0 ? std::sqrt(2 * a * beyondStop) : kNoCap;
    }
  }
  agent.speedCap_ = cap;
}

// ---------------------------------------------------------------- obstacles

void NavMesh::AddObstacle(NavMeshObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) obstacles_.push_back(&obstacle);
  PlaceObstacle(obstacle);
}

void NavMesh::RemoveObstacle(NavMeshObstacle& obstacle) {
  LiftObstacle(obstacle);
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

void NavMesh::PlaceObstacle(NavMeshObstacle& o) {
  if (!data_ || !crowd_ || o.isPlaced_) return;
  const NavMeshObstacle::Box b = o.WorldBox();
  // It stays unplaced, so SyncObstacles tries again each frame until its box is finite.
  if (!Finite(b.center) || !Finite(b.halfExtents) || !std::isfinite(b.yaw)) return;
  if (b.carve) {
    // Grown by the agent radius, as the floor was eroded along walls; a little taller so it meets the floor.
    const float grow = data_->settings().agentRadius;
    const float tall = 2 * data_->settings().cellHeight;
    const uint32_t ref = data_->AddBox(b.center, b.halfExtents + Vector3(grow, tall, grow), b.yaw);
    if (!ref) return;  // the tile cache is busy; tried again next frame
    o.carveRef_ = ref;
  } else {
    // A row of discs along the box's longer side.
    const Quaternion turn = math::AngleAxis(b.yaw, math::kUp);
    const bool alongX = b.halfExtents.x >= b.halfExtents.z;
    const Vector3 dir = turn * (alongX ? math::kRight : math::kForward);
    const float longHalf = std::max(b.halfExtents.x, b.halfExtents.z);
    const float shortHalf = std::max(0.05f, std::min(b.halfExtents.x, b.halfExtents.z));
    // Half extents of 2 by 0.5 give 4 discs of radius 0.5 at -1.5, -0.5, 0.5 and 1.5. At 10 by 0.5
    // the limit of 8 applies, and the radius grows to 1.25 so that the row has no gaps.
    const int n = std::clamp(static_cast<int>(std::ceil(longHalf / shortHalf)), 1, kMaxDiscs);
    const float r = std::max(shortHalf, longHalf / n);
    NavAgentParams p;
    p.radius = r;
    p.height = std::max(0.1f, 2 * b.halfExtents.y);
    p.steers = false;
    for (int i = 0; i < n; ++i) {
      const float along = n == 1 ? 0 : -longHalf + r + (2 * (longHalf - r)) * i / (n - 1);
      Vector3 at = b.center + dir * along;
      data_->Nearest(at, kPlaceExtents, at);
      const int slot = crowd_->Add(at, p);
      if (slot < 0) {
        // A half-finished row is taken back before growing, as the rebuild would otherwise start
        // with slots of the old crowd in discs_.
        for (const auto& d : o.discs_) crowd_->Remove(d.slot);
        o.discs_.clear();
        if (!GrowCrowd())
          Log::Error("obstacle " + o.gameObject().Path() + ": the crowd is full");
        return;  // the rebuilt crowd placed it
      }
      o.discs_.push_back({slot, at});
    }
  }
  o.placed_ = b;
  o.isPlaced_ = true;
}

// Can be called repeatedly, or on an obstacle that was never placed, since handles are cleared as
// they are given back.
void NavMesh::LiftObstacle(NavMeshObstacle& o) {
  if (o.carveRef_ && data_) data_->RemoveBox(o.carveRef_);
  o.carveRef_ = 0;
  if (crowd_)
    for (const auto& d : o.discs_) crowd_->Remove(d.slot);
  o.discs_.clear();
  o.isPlaced_ = false;
}

void NavMesh::SyncObstacles() {
  for (NavMeshObstacle* o : std::vector<NavMeshObstacle*>(obstacles_)) {
    const NavMeshObstacle::Box b = o->WorldBox();
    const NavMeshObstacle::Box& p = o->placed_;
    // Compared with the box as last placed and not with last frame's, so slow drift adds up: at
    // 0.01 a frame the obstacle is placed again once it is more than 0.05 off.
    const bool changed = !o->isPlaced_ || b.carve != p.carve || math::Distance(b.center, p.center) > 0.05f ||
                         glm::length(b.halfExtents - p.halfExtents) > 0.01f ||
                         std::fabs(math::DeltaAngle(b.yaw, p.yaw)) > 1.0f;
    if (!changed) continue;
    LiftObstacle(*o);
    PlaceObstacle(*o);
  }
  // Runs even when no obstacle changed this frame, and before SyncAgent reads replanAll_.
  if (data_->ApplyBoxes()) replanAll_ = true;
}

// ---------------------------------------------------------------- what appears and disappears

void NavMesh::RebuildChangedTiles() {
  std::vector<NavArea> changed;
  tracker_->Update(Time::deltaTime, changed);
  if (changed.empty()) return;
  std::vector<NavMeshData::TileCoord> tiles;
  for (const NavArea& a : changed) data_->TilesTouching(a.min, a.max, tiles);
  // Several changed areas can touch the same tile; sorting brings the duplicates together so that
  // each tile is rebuilt once.
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  if (tiles.empty()) return;

  // Tiles are rebuilt whole, so the solids are collected over their full areas and not just where
  // something changed.
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& t : tiles) {
    Vector3 a, b;
    data_->TileArea(t.x, t.y, a, b);
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
  }
  NavGeometry geometry;
  tracker_->Collect(lo, hi, geometry);
  const std::string level = "level " + levelName_ + ": ";
  for (const std::string& w : geometry.warnings) Log::Warn(level + w);
  std::string why;
  if (!data_->RebuildTiles(tiles, geometry, why)) Log::Error(level + "the navigation mesh could not be rebuilt: " + why);
  tileRebuilds_ += static_cast<int>(tiles.size());
  // The new tiles know nothing of the boxes cut before: cut them again.
  for (NavMeshObstacle* o : obstacles_)
    if (o->carveRef_) LiftObstacle(*o);
  replanAll_ = true;
}

// ---------------------------------------------------------------- frame

void NavMesh::OnObjectDestroyed(GameObject& object) { tracker_->ObjectDestroyed(object); }

void NavMesh::OnPhase(FramePhase phase, World&) {
  if (phase != FramePhase::Tweens || !crowd_) return;
  RebuildChangedTiles();
  SyncObstacles();
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) SyncAgent(*a);
  // Cleared only after all agents have seen it. Up to here the work is also done when dt is 0, so
  // placements and moves still take effect while time stands still.
  replanAll_ = false;
  const float dt = Time::deltaTime;
  // The crowd is tested again because growing it during the sync may have failed and left none.
  if (!(dt > 0) || !crowd_) return;
  crowd_->Update(dt, raw_);
  for (NavMeshAgent* a : agents_) WriteBack(*a, dt);
  // Discs are crowd members too and can be pushed during the step, so they go back to their stored
  // places after it.
  for (NavMeshObstacle* o : obstacles_)
    for (const auto& d : o->discs_) crowd_->Pin(d.slot, d.at);
}

}  // namespace bistro
