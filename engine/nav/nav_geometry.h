// The solid the navigation mesh is rasterized from: world-space triangles of
// every nav-static collider under a level root, wound so that each normal
// points out of its solid (an upward normal is floor to the rasterizer).
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bistro {

class GameObject;

struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indices per triangle
  int colliderCount = 0;     // colliders that gave triangles
  float floorY = 0;          // height of the largest upward-facing area (the grid is aligned on it)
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

// Every nav-static, solid (not trigger) collider under `root`, inactive ones included.
NavGeometry CollectNavGeometry(const GameObject& root);

}  // namespace bistro
