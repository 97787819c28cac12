/*
 * Holds only the component's registration; the link itself is a header field.
 */
#include "game/items/food_linker.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::FoodLinker)
