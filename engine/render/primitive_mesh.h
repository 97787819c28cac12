// Vertex data of the unit shapes (see mesh_renderer.h for their sizes).
// Triangles wind so that cross(b - a, c - a) points out of the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh_renderer.h"

namespace bistro::render {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// Detail levels of the round shapes: the fine one for shapes large on the screen,
// the coarse one for the many small ones (boxes and planes are the same in both).
enum class MeshDetail { Fine, Coarse };
inline constexpr int kMeshDetailCount = 2;

MeshData BuildPrimitive(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Fine);

}  // namespace bistro::render
