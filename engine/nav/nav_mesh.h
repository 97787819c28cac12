// NavMesh: the level's navigation mesh, the crowd that walks it and the
// obstacles cut into it. One per world: world.GetSystem<NavMesh>().
//
// Baking rasterizes the solid of the nav-static colliders under the level
// root that are active and enabled: the top of a floor box is ground, walls
// and counters standing on it block. Hidden ones (a station behind its unlock
// pad, the upgrade forms not shown) do not block, but the grid is laid out to
// hold them too. The mesh is a tile cache, so a change rebuilds only the tiles
// it touches:
//   - obstacles switch on and off;
//   - a nav-static collider under the root that appears (shown, enabled, or
//     made under the root) blocks from that frame's Tweens phase on, and one
//     that disappears stops blocking then; one that changes size or place
//     soon after (a scale tween popping it in) is rasterized again as it
//     changes, and once more where it comes to rest (nav_collider_tracker.h).
//     Agents replan their paths; one that a new block covers is moved to the
//     nearest mesh point (within the reach agents are placed with).
//
// When agents move: once per frame in the Tweens phase (after Update, delayed
// calls and routines; before LateUpdate), by Time::deltaTime, so a time scale
// of 0 freezes them. A destination set in Update is acted on that same frame,
// and LateUpdate (cameras) sees where the agents went.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_stats.h"
#include "engine/core/world_system.h"
#include "engine/math/math.h"
#include "engine/nav/nav_build_settings.h"

class dtNavMesh;
class dtCrowd;

namespace bistro {

class GameObject;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshData;
class NavCrowd;
class NavColliderTracker;
struct NavAgentState;
struct NavPath;

struct NavMeshHit {
  Vector3 position{0, 0, 0};  // the point on the mesh
  float distance = 0;         // from the queried point
  bool hit = false;
};

class NavMesh final : public WorldSystem {
 public:
  NavMesh();
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  NavMeshBuildSettings settings;  // read by the next Bake

  // Builds the mesh of `levelName` from the nav-static colliders under `levelRoot`,
  // replacing the current one; agents and obstacles move onto the new mesh.
  // False, with lastError() and a log line naming the level, when there is no
  // floor or the build fails; the current mesh then stays as it was.
  bool Bake(GameObject& levelRoot, std::string levelName);
  // Drops the mesh; agents stand still until the next bake.
  void Clear();

  bool isBaked() const;
  const std::string& levelName() const { return levelName_; }
  const std::string& lastError() const { return lastError_; }
  int polygonCount() const;

  // The nearest point of the mesh within maxDistance of `point`; false when there is none.
  bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
  // The corners of a walk from `from` to `to` (each snapped to the mesh within
  // a few metres; nav_path.cpp). False, with an empty path, when either end is off the mesh.
  bool FindPath(const Vector3& from, const Vector3& to, NavPath& path) const;

  // Tiles rasterized again since the bake because colliders appeared, disappeared or changed.
  int tileRebuildCount() const { return tileRebuilds_; }

  // Time spent inside DetourCrowd's update alone, summed since the last reset.
  const RawWorkStats& rawStats() const { return raw_; }
  // Detour's mesh and crowd themselves (null before a bake), to be read only: the benchmarks
  // build the same crowd by hand from them.
  const dtNavMesh* detourMesh() const;
  const dtCrowd* detourCrowd() const;
  void ResetRawStats() { raw_ = RawWorkStats{}; }

  void OnPhase(FramePhase phase, World& world) override;
  void OnObjectDestroyed(GameObject& object) override;
  int Priority() const override { return -100; }  // before the tweens of the same phase

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void PlaceAgent(NavMeshAgent& agent);
  bool SendDestination(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vector3& point);
  void StopAgent(NavMeshAgent& agent);
  NavAgentState StateOf(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  void AddObstacle(NavMeshObstacle& obstacle);
  void RemoveObstacle(NavMeshObstacle& obstacle);
  void PlaceObstacle(NavMeshObstacle& obstacle);
  void LiftObstacle(NavMeshObstacle& obstacle);
  void RebuildCrowd(int capacity);
  bool GrowCrowd();  // false when the crowd may not grow any more
  void RebuildChangedTiles();
  void SyncObstacles();
  void SyncAgent(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float dt);
  bool Fail(const std::string& why);

  std::unique_ptr<NavMeshData> data_;
  std::unique_ptr<NavCrowd> crowd_;
  std::unique_ptr<NavColliderTracker> tracker_;
  std::vector<NavMeshAgent*> agents_;        // enabled agents, mesh or not (they unregister in OnDisable)
  std::vector<NavMeshObstacle*> obstacles_;  // enabled obstacles
  std::string levelName_;
  std::string lastError_;
  bool replanAll_ = false;  // the mesh changed under the agents' paths
  int tileRebuilds_ = 0;
  RawWorkStats raw_;
};

}  // namespace bistro
