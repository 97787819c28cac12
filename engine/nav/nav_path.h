// NavPath: a walkable route over the baked mesh, as the corners a walker turns
// at. Used by whatever steers without a NavMeshAgent (the built-in player).
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace bistro {

struct NavPath {
  std::vector<Vector3> corners;  // from the start (snapped to the mesh) to the end, both included
  bool complete = false;         // false: the end is the nearest reachable point to the asked one
};

}  // namespace bistro
