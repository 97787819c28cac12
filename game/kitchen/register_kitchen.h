// Registers the kitchen's component types for level and template files.
#pragma once

#include "engine/assets/component_registry.h"

namespace bistro {

void RegisterKitchenComponents(ComponentRegistry& r);

}  // namespace bistro
