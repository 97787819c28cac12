// The main character's component types (the cook, its input, animation and
// skin, the joystick setting), for files that name them. Called from the game's
// registration (game/register.cpp).
#pragma once

#include "engine/assets/component_registry.h"

namespace bistro {

void RegisterCharacterComponents(ComponentRegistry& r);

}  // namespace bistro
