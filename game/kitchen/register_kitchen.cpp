/*
 * Adds the kitchen's component types to the registry it is given; a new kitchen component needs
 * its own Add line here.
 */
#include "game/kitchen/register_kitchen.h"

#include "game/kitchen/cooker.h"
#include "game/kitchen/dish_sign.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/scroll_texture.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"

namespace bistro {

void RegisterKitchenComponents(ComponentRegistry& r) {
  r.Add<ScrollTexture>();
  r.Add<Cooker>();
  r.Add<DishSign>();
  r.Add<DrinkMachine>();
  r.Add<Truck>();
  r.Add<Unloader>();
}

}  // namespace bistro
