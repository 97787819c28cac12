/*
 * Holds only the component's registration; the dish's data is in the header.
 */
#include "game/items/food.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::Food)
