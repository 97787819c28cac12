/*
 * Picks one material name from each list for a skate level and writes them to the skate's
 * renderers.
 */
#include "game/items/roller_skate.h"

#include "engine/core/component_impl.h"

#include <algorithm>

namespace bistro {

namespace {

// The entry at `level` clamped to the list; nullptr for an empty list.
const std::string* AtLevel(const std::vector<std::string>& list, int level) {
  // An empty list must leave here, since the clamp needs an upper bound of at least 0. With three
  // entries, level 5 reads index 2 and level -1 reads index 0.
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}

void SetSlot(const Ref<MeshRenderer>& renderer, int slot, const std::string* material) {
  MeshRenderer* r = renderer.Get();
  if (!r || !material || slot >= RollerSkate::kMaterialSlots) return;
  r->material = *material;
}

}  // namespace

void RollerSkate::SetLevel(int level) {
  const std::string* a = AtLevel(levelMaterials, level);
  const std::string* b = AtLevel(levelMaterials2, level);
  SetSlot(colorMr, 1, a);
  SetSlot(colorMr, 2, b);
  SetSlot(colorMr2, 0, a);
  SetSlot(colorMr3, 0, a);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RollerSkate)
