// Puts every engine component type in the registry, so files can name them.
#pragma once

#include "engine/assets/component_registry.h"

namespace bistro::app {
void RegisterEngineComponents();
}
