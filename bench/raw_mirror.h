// The raw library work of the game's own world, built by hand next to it: a Bullet world
// holding a copy of every collision object of the game's (the same shapes, poses, masses,
// flags and layer rules; trigger pairs tested as yes-or-no overlaps) and a DetourCrowd on the
// same mesh holding the same agents with the same parameters and targets. A benchmark plays a
// game frame, brings the copy up to date (Sync, not timed: it is how the copy follows the
// game, not work a raw world would do), then times the copy's Frame: the cheapest library
// calls the game's frame needs, so the game frame over it is our own overhead alone.
//
// Sync copies what the game decided this frame: objects come and go, bodies take the game's
// poses, velocities and sleep states (so both step the same awake bodies), agents join,
// leave, change parameters or targets as the game's do (a raw agent far from its game twin
// is put back: the game warped it). Kinematic and static poses are set in Frame, as a raw
// world moving them itself would.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_stats.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class dtCrowd;
class dtNavMesh;

namespace bistro {
class PhysicsWorld;
class NavMesh;
}  // namespace bistro

namespace bistro::bench {

class RawMirror {
 public:
  RawMirror();
  ~RawMirror();
  RawMirror(const RawMirror&) = delete;
  RawMirror& operator=(const RawMirror&) = delete;

  // Brings the copy up to the game's state after its frame.
  void Sync(const PhysicsWorld& physics, const NavMesh& nav);
  // One raw frame: `steps` Bullet steps of `fixedStep` seconds (as many as the game's frame
  // took), the trigger pairs read after each, then one crowd update of `frameSeconds`.
  void Frame(int steps, float fixedStep, float frameSeconds);

  int objectCount() const;
  // Game objects left out at the last Sync: of a shape kind the copy does not make (none of
  // the engine's kinds today; a non-zero count says the ratio leaves work out).
  int skippedCount() const;
  int triggerPairs() const { return triggerPairs_; }  // touching after the last step
  int agentCount() const;
  int awakeBodies() const;
  const RawWorkStats& bulletTime() const { return bulletTime_; }
  const RawWorkStats& crowdTime() const { return crowdTime_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int triggerPairs_ = 0;
  RawWorkStats bulletTime_, crowdTime_;
};

}  // namespace bistro::bench
