// Application: the game's own request to end the program (an exit dialog's
// "sure"). The program's loop stops after the frame in progress, as it does
// when the window closes; the saved state is committed on the way out.
#pragma once

#include "engine/core/static_state.h"

namespace bistro {

struct Application {
  static inline bool quitRequested = false;
  static void Quit() { quitRequested = true; }
  static bool QuitRequested() { return quitRequested; }
  static inline const bool staticReset_ =
      StaticState::Register("Application", StaticState::Scope::World, [] { quitRequested = false; });
};

}  // namespace bistro
