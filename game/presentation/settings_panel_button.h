// SettingsPanelButton: wires the button on its object to one entry of the
// nearest settings panel above it, named in the file:
//   { "type": "SettingsPanelButton", "entry": "ToggleSound" }
// Entries: Show, Hide, ToggleHaptics, ToggleJoystick, ToggleSound,
// HidePrivacyButton, ShowGDPR, NoAds, Privacy, UserAgreement, RestorePurchases.
// An unknown entry, or no button or panel, is logged with the object's path
// and the button does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace bistro {

class SettingsManager;

class SettingsPanelButton final : public Component {
  BISTRO_COMPONENT(SettingsPanelButton)

 public:
  std::string entry;

  template <class V>
  void Fields(V& v) {
    v("entry", entry);
  }

  // The panel operation of an entry name, or null.
  using Entry = void (SettingsManager::*)();
  static Entry Find(const std::string& name);

  void Awake() override;
};

}  // namespace bistro
