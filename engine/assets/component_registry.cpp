/*
 * Makes components from type names through one program-wide map of factories; a name without a
 * factory yields null, and Names lists them in sorted order.
 */
#include "engine/assets/component_registry.h"

namespace bistro {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry r;
  return r;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, f] : factories_) out.push_back(name);
  return out;
}

}  // namespace bistro
