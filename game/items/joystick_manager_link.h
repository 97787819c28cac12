// What the settings panel needs of the joystick manager. The joystick manager
// implements IJoystickManager and sets Instance; with none live, the panel
// reads and writes the saved "joystick" key itself.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IJoystickManager {
 public:
  virtual ~IJoystickManager() = default;
  virtual bool IsJoystickEnabled() const = 0;  // its joystickEnabled
  virtual void EnableJoystick() = 0;           // sets and saves "joystick" = 1
  virtual void DisableJoystick() = 0;          // sets and saves "joystick" = 0

  static inline Ref<IJoystickManager> Instance;
  BISTRO_STATIC_RESET(IJoystickManager::Instance, World);
};

}  // namespace bistro
