/*
 * Sets the board's world rotation whenever it is enabled and again at start, not every frame.
 */
#include "game/kitchen/dish_sign.h"

#include "engine/core/component_impl.h"
#include "engine/core/transform.h"

namespace bistro {

void DishSign::OnEnable() { transform().SetRotation(math::Euler(worldRotation.x, worldRotation.y, worldRotation.z)); }

void DishSign::Start() { OnEnable(); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::DishSign)
