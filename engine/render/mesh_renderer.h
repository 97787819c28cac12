// MeshRenderer: draws a primitive shape at its object's place, turn and size.
//
// Plain data: the renderer reads it, the game sets it, the headless build
// carries it without drawing. Unit shapes, before `size` and the object's
// scale: box 1 x 1 x 1; sphere diameter 1; cylinder and capsule diameter 1,
// height 2; cone diameter 1, height 1, base down; plane 10 x 10, facing up.
// All are centred on the object's origin (plus `center`).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Plane, Cone };

template <>
struct EnumNames<PrimitiveMesh> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<PrimitiveMesh, const char*>>& Table();
};

class MeshRenderer final : public Component {
  BISTRO_COMPONENT(MeshRenderer)
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Color color{1, 1, 1, 1};     // tints the material's colour; alpha below 1 draws see-through
  std::string material;        // a name in assets/data/materials.json; empty: plain `color`
  bool castShadow = true;      // a soft blob under the object
  bool receiveShadow = false;  // blobs of objects above land on this one's top (floors, counters)
  Vector3 center{0, 0, 0};     // offset of the shape from the object's origin, local
  Vector3 size{1, 1, 1};       // multiplies the unit shape, local

  template <class V>
  void Fields(V& v) {
    v("mesh", mesh);
    v("color", color);
    v("material", material);
    v("castShadow", castShadow);
    v("receiveShadow", receiveShadow);
    v("center", center);
    v("size", size, kNonNegative);
  }

  // Local half extents of the shape times `size` (before the object's scale).
  Vector3 LocalHalfExtents() const;
  // World-space axis-aligned bounds of the shape.
  void WorldBounds(Vector3& min, Vector3& max) const;
  // Shape space to world: the object's matrix, then `center`, then the unit shape scaled by `size`.
  Matrix4x4 ShapeToWorldMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
  // Told each time a renderer starts (true) or stops (false) being enabled on an active object:
  // the window's renderer keeps its list of shapes to draw by it. None by default (headless).
  using LiveHook = void (*)(MeshRenderer& renderer, bool live);
  static void SetLiveHook(LiveHook hook) { liveHook_ = hook; }

 private:
  static inline LiveHook liveHook_ = nullptr;
};

// Half extents of a unit shape (a plane is 10 x 0 x 10).
Vector3 UnitHalfExtents(PrimitiveMesh mesh);

}  // namespace bistro
