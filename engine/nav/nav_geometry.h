// The solid the navigation mesh is rasterized from: world-space triangles of
// the nav-static colliders under a level root that are active, wound so that
// each normal points out of its solid (an upward normal is floor to the
// rasterizer). Hidden ones (a station behind its unlock pad, an upgrade form
// not shown yet) give no triangles, but their corners still count for the
// extent and the floor height, so the grid has room for them when they appear.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bistro {

class GameObject;

class Collider;

struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex (hidden colliders' corners too: they set the extent)
  std::vector<int> tris;     // three vertex indices per triangle
  int colliderCount = 0;     // colliders that gave triangles
  int hiddenCount = 0;       // inactive or disabled ones that only widen the extent
  float floorY = 0;          // height of the largest upward-facing area, hidden ones included (the grid is aligned on it)
  std::vector<std::string> warnings;  // colliders left out, by object path

  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
  Vector3 Vertex(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }

  // The oriented box `center` +- size/2 in the space of `localToWorld`.
  void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size);
  // A low-poly capsule along the unit `axis`: two half spheres of `radius` joined by
  // a cylinder of length 2 * halfSegment (0 for a sphere).
  void AddRound(const Vector3& center, const Vector3& axis, float radius, float halfSegment);
  // Recomputes floorY from the triangles.
  void FindFloor();
};

// A nav-static collider that is not a trigger: one that stands in the way or is walked on.
bool IsNavSolid(const Collider& collider);
// Adds the collider's solid as it stands now; false, with a warning naming it, when it is left out.
bool AddColliderSolid(NavGeometry& geometry, const Collider& collider);
// The world box of the collider's solid as AddColliderSolid makes it; false when it is left out.
bool SolidBounds(const Collider& collider, Vector3& min, Vector3& max);

// Every nav-static solid collider under `root`: triangles of the active and
// enabled ones, the extent and floor height of all, hidden ones included.
NavGeometry CollectNavGeometry(const GameObject& root);

}  // namespace bistro
