/*
 * Passes vibration requests to the platform while the switch is on, and does nothing otherwise.
 * The first manager to wake becomes the shared instance and survives scene loads; Start then loads
 * the saved switch, and the enable and disable calls change the field and the saved value
 * together.
 */
#include "game/presentation/haptic_manager.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "platform/haptics.h"

namespace bistro {

HapticManager* HapticManager::Instance() { return instance_.Get(); }

void HapticManager::Awake() {
  if (HapticManager* live = instance_.Get(); live && live != this) {
    world().Destroy(this);  // the component only: its object may carry other things
    return;
  }
  instance_ = this;
  world().DontDestroyOnLoad(&gameObject());
}

void HapticManager::Start() {
  // A duplicate that gave way in Awake has no need of the setting.
  if (instance_.Get() != this) return;
  // The saved value overrides the field's; anything but 1 counts as off.
  hapticEnabled = Prefs::GetInt("haptic", 1) == 1;
}

void HapticManager::EnableHaptic() {
  hapticEnabled = true;
  Prefs::SetInt("haptic", 1);
}

void HapticManager::DisableHaptic() {
  hapticEnabled = false;
  Prefs::SetInt("haptic", 0);
}

void HapticManager::HapticLight() {
  if (hapticEnabled) Haptics::Current().Impact(HapticImpact::Light);
}

void HapticManager::HapticMedium() {
  if (hapticEnabled) Haptics::Current().Impact(HapticImpact::Medium);
}

void HapticManager::HapticHeavy() {
  if (hapticEnabled) Haptics::Current().Impact(HapticImpact::Heavy);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::HapticManager)
