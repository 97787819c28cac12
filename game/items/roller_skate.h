// RollerSkate: one skate of a character model. Its looks change with the skate
// level: material A (from levelMaterials) and material B (from levelMaterials2),
// each list read at the level clamped to its range.
//
// The skate body (colorMr) takes A in its material slot 1 when it has at least
// two slots and B in slot 2 when it has at least three; a MeshRenderer has one
// material slot, so a single-material body keeps its look. colorMr2 and
// colorMr3 take A.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace bistro {

class RollerSkate final : public Component {
  BISTRO_COMPONENT(RollerSkate)
 public:
  std::vector<std::string> levelMaterials;   // material names (assets/data/materials.json) by skate level
  std::vector<std::string> levelMaterials2;
  Ref<MeshRenderer> colorMr;
  Ref<MeshRenderer> colorMr2;
  Ref<MeshRenderer> colorMr3;

  template <class V>
  void Fields(V& v) {
    v("levelMaterials", levelMaterials);
    v("levelMaterials2", levelMaterials2);
    v("colorMr", colorMr);
    v("colorMr2", colorMr2);
    v("colorMr3", colorMr3);
  }

  static constexpr int kMaterialSlots = 1;  // of a MeshRenderer

  void SetLevel(int level);
};

}  // namespace bistro
