// How a level's navigation mesh is baked: the agent it is cut for and the
// grid it is rasterized on. Every agent walks the same mesh; an agent's own
// radius only matters for how it keeps clear of other agents.
#pragma once

namespace bistro {

struct NavMeshBuildSettings {
  float agentRadius = 0.4f;  // floor closer than this to a wall or a drop is left out
  float agentHeight = 2.0f;  // clearance needed under anything overhead
  float maxClimb = 0.4f;     // steps up to this high are walked over
  float maxSlope = 45.0f;    // degrees; steeper surfaces are not floor
  bool oneFloor = true;      // only surfaces within maxClimb of the floor are walked on (not the tops of counters)
  float cellSize = 0.15f;    // horizontal grid step, metres
  float cellHeight = 0.1f;   // vertical grid step, metres
  int tileSize = 48;         // cells per tile side; an obstacle change rebuilds only the tiles it touches
  float maxLevelSize = 300;  // metres; a bigger level is refused rather than baked for minutes
};

}  // namespace bistro
