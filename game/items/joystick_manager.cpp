/*
 * Keeps the joystick setting in memory and in Prefs. Awake publishes the instance under both its
 * class and its interface, Start loads the saved value, and the two switches write both places at
 * once.
 */
#include "game/items/joystick_manager.h"

#include "engine/core/component_impl.h"
#include "engine/core/singleton.h"
#include "engine/store/prefs.h"

namespace bistro {

void JoystickManager::Awake() {
  if (!ClaimInstance(Instance, this)) return;
  IJoystickManager::Instance = this;
}

void JoystickManager::Start() {
  // An object that did not become the instance leaves its own flag alone.
  if (Instance.Get() != this) return;
  joystickEnabled = Prefs::GetInt(kKey, 1) == 1;
}

void JoystickManager::EnableJoystick() {
  joystickEnabled = true;
  Prefs::SetInt(kKey, 1);
}

void JoystickManager::DisableJoystick() {
  joystickEnabled = false;
  Prefs::SetInt(kKey, 0);
}

bool JoystickManager::JoystickOn() {
  if (JoystickManager* m = Instance.Get()) return m->joystickEnabled;
  return Prefs::GetInt(kKey, 1) == 1;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::JoystickManager)
