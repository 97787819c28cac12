// The crowd behind NavMesh: DetourCrowd slots for walking agents and for the
// still discs that stand for non-carving obstacles. Internal to engine/nav.
#pragma once

#include <cstdint>

#include "engine/core/frame_stats.h"
#include "engine/math/math.h"

class dtCrowd;

namespace bistro {

class NavMeshData;

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8.0f;
  float separationWeight = 2.0f;  // how hard it keeps away from others
  bool steers = true;             // false: a still disc that others go around
  bool avoids = true;             // steers around others and walls ahead (off on the last stretch)
};

struct NavAgentState {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  Vector3 pathEnd{0, 0, 0};  // where the current path ends
  bool onMesh = false;
  bool hasPath = false;
  bool pending = false;      // a path is being searched
  bool failed = false;       // no path could be found
  bool partial = false;      // the path ends short of the destination
};

class NavCrowd {
 public:
  explicit NavCrowd(NavMeshData& data);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool Init(int capacity);
  int capacity() const { return capacity_; }

  // A slot for an agent at `position` (already on the mesh), or -1 when the crowd is full.
  int Add(const Vector3& position, const NavAgentParams& params);
  void Remove(int slot);
  void SetParams(int slot, const NavAgentParams& params);
  bool MoveTo(int slot, uint32_t poly, const Vector3& target);
  void Stop(int slot);
  // Puts a still disc back where it belongs after others pushed it.
  void Pin(int slot, const Vector3& position);
  // One crowd step; the time inside dtCrowd::update is added to `raw`.
  void Update(float dt, RawWorkStats& raw);

  NavAgentState State(int slot) const;
  // Length of the slot's path from where it stands to the path's end.
  float RemainingDistance(int slot) const;
  const dtCrowd* detour() const { return crowd_; }

 private:
  NavMeshData& data_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
};

}  // namespace bistro
