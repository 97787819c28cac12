/*
 * Adds the cook's seven component types to the registry the caller passes in, and keeps no state
 * of its own; another type in this group needs its include and its Add line here.
 */
#include "game/items/register_character.h"

#include "game/items/cook_skin.h"
#include "game/items/gameplay_fluidity_doors_walls.h"
#include "game/items/humanoid_animation_control.h"
#include "game/items/joystick_manager.h"
#include "game/items/main_player.h"
#include "game/items/mobile_input.h"
#include "game/items/roller_skate.h"

namespace bistro {

void RegisterCharacterComponents(ComponentRegistry& r) {
  r.Add<MainPlayer>();
  r.Add<JoystickManager>();
  r.Add<MobileInput>();
  r.Add<HumanoidAnimationControl>();
  r.Add<RollerSkate>();
  r.Add<CookSkin>();
  r.Add<GamePlayFluidityABManagerDoorsWalls>();
}

}  // namespace bistro
