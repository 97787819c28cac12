/*
 * Places a renderer's shape in the world, measures it there, and reports when it is enabled or
 * disabled. The bounds come from the same matrix that places the shape, so both follow center,
 * size and the object's transform. The reports go through one hook shared by all renderers.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

const std::vector<std::pair<PrimitiveMesh, const char*>>& EnumNames<PrimitiveMesh>::Table() {
  static const std::vector<std::pair<PrimitiveMesh, const char*>> table = {
      {PrimitiveMesh::Box, "Box"},         {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Sphere, "Sphere"},
      {PrimitiveMesh::Capsule, "Capsule"}, {PrimitiveMesh::Plane, "Plane"},       {PrimitiveMesh::Cone, "Cone"}};
  return table;
}

Vector3 UnitHalfExtents(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Sphere: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule: return {0.5f, 1.0f, 0.5f};
    case PrimitiveMesh::Cone: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Plane: return {5.0f, 0.0f, 5.0f};
  }
  return {0.5f, 0.5f, 0.5f};
}

// A hook set later is not told of renderers already enabled.
void MeshRenderer::OnEnable() {
  if (liveHook_) liveHook_(*this, true);
}

void MeshRenderer::OnDisable() {
  if (liveHook_) liveHook_(*this, false);
}

Vector3 MeshRenderer::LocalHalfExtents() const { return UnitHalfExtents(mesh) * glm::abs(size); }

Matrix4x4 MeshRenderer::ShapeToWorldMatrix() const {
  Matrix4x4 m = transform().localToWorldMatrix();
  // Translating before scaling keeps center free of size: center (0, 1, 0) with size (1, 2, 1)
  // moves the shape up 1, not 2.
  m = glm::translate(m, center);
  return glm::scale(m, size);
}

void MeshRenderer::WorldBounds(Vector3& min, Vector3& max) const {
  const Matrix4x4 m = ShapeToWorldMatrix();
  const Vector3 h = UnitHalfExtents(mesh);
  const Vector3 c(m[3]);
  // Extent of a transformed box: sum of the absolute matrix columns times the half extents.
  Vector3 e(0);
  // A box of size (4, 1, 1) turned 90 degrees about y gets e = (0.5, 0.5, 2). The abs keeps min
  // from passing max under negative scales.
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * h[axis];
  min = c - e;
  max = c + e;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MeshRenderer)
