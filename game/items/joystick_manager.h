// JoystickManager: the joystick on/off setting, one per game, kept across
// scene loads. "Off" hides the drawn joystick; dragging still steers.
// Saved under "joystick" (1 on, 0 off; on when missing) by EnableJoystick and
// DisableJoystick.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "game/items/joystick_manager_link.h"

namespace bistro {

class JoystickManager final : public Component, public IJoystickManager {
  BISTRO_COMPONENT(JoystickManager)
 public:
  static inline Ref<JoystickManager> Instance;
  BISTRO_STATIC_RESET(JoystickManager::Instance, World);
  static constexpr const char* kKey = "joystick";

  bool joystickEnabled = true;

  template <class V>
  void Fields(V& v) {
    v("joystickEnabled", joystickEnabled);
  }

  bool IsJoystickEnabled() const override { return joystickEnabled; }
  void EnableJoystick() override;
  void DisableJoystick() override;

  // The setting in force: the live manager's, or the saved one when there is none.
  static bool JoystickOn();

  void Awake() override;
  void Start() override;
};

}  // namespace bistro
