// Puts every engine component type in the registry, so that files can name them.
#pragma once

#include "engine/assets/component_registry.h"

namespace bistro {
void RegisterEngineComponents(ComponentRegistry& registry);
}
