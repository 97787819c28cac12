/*
 * Enters the component types of the game's services in the registry the caller passes, with one
 * Add call for each type.
 */
#include "game/register.h"
#include "game/services/global.h"
#include "game/services/loading_controller.h"
#include "game/services/loading_screen_view.h"
#include "game/services/setup.h"
#include "game/services/timer_manager.h"

namespace bistro {

void RegisterServicesComponents(ComponentRegistry& r) {
  r.Add<LoadingController>();
  r.Add<LoadingScreenView>();
  r.Add<Global>();
  r.Add<Setup>();
  r.Add<TimerManager>();
}

}  // namespace bistro
