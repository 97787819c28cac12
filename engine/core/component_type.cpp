#include "engine/core/component_type.h"

#include <unordered_map>

namespace bistro {

int ComponentTypeId(const std::type_info& type) {
  // A registry filled once per type: never reset.
  static std::unordered_map<const std::type_info*, int> ids;
  auto [it, added] = ids.try_emplace(&type, static_cast<int>(ids.size()));
  return it->second;
}

}  // namespace bistro
