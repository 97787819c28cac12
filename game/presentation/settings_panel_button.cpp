/*
 * Turns an entry name into a call on the settings panel. Awake looks the name up in a fixed table,
 * finds the button and the panel, and adds a click listener that calls the chosen method; if any
 * of the three is missing it logs and adds nothing.
 */
#include "game/presentation/settings_panel_button.h"

#include <map>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/presentation/settings_manager.h"

namespace bistro {

SettingsPanelButton::Entry SettingsPanelButton::Find(const std::string& name) {
  // Names match exactly, case included. A new panel operation needs a row here before a scene can
  // name it.
  static const std::map<std::string, Entry> entries = {
      {"Show", &SettingsManager::Show},
      {"Hide", &SettingsManager::Hide},
      {"ToggleHaptics", &SettingsManager::ToggleHaptics},
      {"ToggleJoystick", &SettingsManager::ToggleJoystick},
      {"ToggleSound", &SettingsManager::ToggleSound},
      {"HidePrivacyButton", &SettingsManager::HidePrivacyButton},
      {"ShowGDPR", &SettingsManager::ShowGDPR},
      {"NoAds", &SettingsManager::NoAds},
      {"Privacy", &SettingsManager::Privacy},
      {"UserAgreement", &SettingsManager::UserAgreement},
      {"RestorePurchases", &SettingsManager::RestorePurchases},
  };
  auto it = entries.find(name);
  return it == entries.end() ? nullptr : it->second;
}

void SettingsPanelButton::Awake() {
  const std::string where = "SettingsPanelButton on '" + gameObject().Path() + "': ";
  Entry call = Find(entry);
  if (!call) {
    Log::Error(where + "unknown entry \"" + entry + "\"");
    return;
  }
  auto* button = GetComponent<ui::Button>();
  auto* panel = GetComponentInParent<SettingsManager>(true);
  if (!button || !panel) {
    // The button is tested first, so when both are missing the message names only the button.
    Log::Error(where + (button ? "no SettingsManager on it or above it" : "no Button on its object"));
    return;
  }
  // The listener holds a Ref, not the raw pointer, so a click after the panel is destroyed does
  // nothing.
  Ref<SettingsManager> target = panel;
  button->onClick.AddListener([target, call] {
    if (SettingsManager* p = target.Get()) (p->*call)();
  });
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SettingsPanelButton)
