// SettingsManager: the settings panel of a scene, whose switches turn sound,
// vibration and the on-screen joystick on and off. Every switch is saved
// ("isMuted", "haptic", "joystick"), so the player's choice survives a restart.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace bistro {

class SettingsManager final : public Component {
  BISTRO_COMPONENT(SettingsManager)

 public:
  Ref<GameObject> settingsButton;
  Ref<GameObject> settingsDropdown;
  ui::Sprite hapticsOnSprite;
  ui::Sprite hapticsOffSprite;
  Ref<ui::Image> hapticsImage;
  ui::Sprite joystickOnSprite;
  ui::Sprite joystickOffSprite;
  Ref<ui::Image> joystickImage;
  ui::Sprite soundOnSprite;
  ui::Sprite soundOffSprite;
  Ref<ui::Image> soundImage;
  Ref<GameObject> privacyButton;

  template <class V>
  void Fields(V& v) {
    v("settingsButton", settingsButton);
    v("settingsDropdown", settingsDropdown);
    v("hapticsOnSprite", hapticsOnSprite);
    v("hapticsOffSprite", hapticsOffSprite);
    v("hapticsImage", hapticsImage);
    v("joystickOnSprite", joystickOnSprite);
    v("joystickOffSprite", joystickOffSprite);
    v("joystickImage", joystickImage);
    v("soundOnSprite", soundOnSprite);
    v("soundOffSprite", soundOffSprite);
    v("soundImage", soundImage);
    v("privacyButton", privacyButton);
  }

  void Show();
  void Hide();
  void ToggleHaptics();
  void ToggleJoystick();
  void ToggleSound();
  void HidePrivacyButton();
  void ShowGDPR();
  void NoAds();
  void Privacy();
  void UserAgreement();
  void RestorePurchases();

  // The switch states the icons show.
  static bool HapticsOn();
  static bool JoystickOn();
  static bool SoundOn();

  void Start() override;

 private:
  void RefreshIcons();
};

}  // namespace bistro
