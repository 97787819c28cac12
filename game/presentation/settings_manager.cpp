/*
 * Drives the panel's switches and its opening and closing. Each toggle reads the current state
 * through HapticsOn, JoystickOn or SoundOn, applies the opposite, then has RefreshIcons read the
 * state again. A live manager's state wins over the saved value, which is read only when there is
 * no manager. Show and Hide swap the opening button with the dropdown and switch the KivoCanvas
 * pieces with them.
 */
#include "game/presentation/settings_manager.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/items/joystick_manager_link.h"
#include "game/monetization/shop_manager_link.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

constexpr const char* kTownScene = "TownScene";

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

void SetIcon(const Ref<ui::Image>& image, bool on, const ui::Sprite& onSprite, const ui::Sprite& offSprite) {
  if (ui::Image* i = image.Get()) i->sprite = on ? onSprite : offSprite;
}

}  // namespace

bool SettingsManager::HapticsOn() {
  if (HapticManager* h = HapticManager::Instance()) return h->hapticEnabled;
  return Prefs::GetInt("haptic", 1) == 1;
}

bool SettingsManager::JoystickOn() {
  if (IJoystickManager* j = IJoystickManager::Instance.Get()) return j->IsJoystickEnabled();
  return Prefs::GetInt("joystick", 1) == 1;
}

bool SettingsManager::SoundOn() {
  if (SoundManager* s = SoundManager::Instance()) return !s->isMuted;
  // This key is inverted compared with the other two: it stores muted, so 0 or a missing value
  // means sound is on.
  return Prefs::GetInt("isMuted", 0) != 1;
}

void SettingsManager::Start() {
  // Closes the panel whatever state the scene file left it in.
  Hide();
  RefreshIcons();
}

void SettingsManager::RefreshIcons() {
  SetIcon(hapticsImage, HapticsOn(), hapticsOnSprite, hapticsOffSprite);
  SetIcon(joystickImage, JoystickOn(), joystickOnSprite, joystickOffSprite);
  SetIcon(soundImage, SoundOn(), soundOnSprite, soundOffSprite);
}

void SettingsManager::Show() {
  SetActive(settingsButton, false);
  SetActive(settingsDropdown, true);
  if (world().SceneName(world().activeScene()) == kTownScene) KivoCanvas::HideMiniVideo();
  KivoCanvas::ShowNative();
}

void SettingsManager::Hide() {
  SetActive(settingsButton, true);
  SetActive(settingsDropdown, false);
  if (world().SceneName(world().activeScene()) == kTownScene) KivoCanvas::ShowMiniVideo(nullptr);
  KivoCanvas::HideNative();
}

// The switch is saved, so the player's choice outlasts the first-run "off".
void SettingsManager::ToggleHaptics() {
  bool turnOn = !HapticsOn();
  if (HapticManager* h = HapticManager::Instance()) {
    if (turnOn) {
      h->EnableHaptic();
      // Comes after EnableHaptic, so switching on is answered with a pulse; switching off gives
      // none.
      h->HapticLight();
    } else {
      h->DisableHaptic();
    }
  } else {
    Prefs::SetInt("haptic", turnOn ? 1 : 0);
  }
  RefreshIcons();
}

void SettingsManager::ToggleJoystick() {
  bool turnOn = !JoystickOn();
  if (IJoystickManager* j = IJoystickManager::Instance.Get()) {
    if (turnOn)
      j->EnableJoystick();
    else
      j->DisableJoystick();
  }
  // Written with or without a manager, because without one RefreshIcons gets the new state from
  // this key.
  Prefs::SetInt("joystick", turnOn ? 1 : 0);
  RefreshIcons();
}

void SettingsManager::ToggleSound() {
  // Without a manager SoundOn still returns the old state, so sound on stores 1 (muted) and
  // RefreshIcons then shows it as off.
  if (SoundManager* s = SoundManager::Instance())
    s->ToggleMute();
  else
    Prefs::SetInt("isMuted", SoundOn() ? 1 : 0);
  RefreshIcons();
}

void SettingsManager::HidePrivacyButton() { SetActive(privacyButton, false); }

void SettingsManager::ShowGDPR() { Publisher::Current().ShowPrivacySettings(); }

void SettingsManager::NoAds() {
  if (IShopManager* shop = IShopManager::Instance.Get()) shop->ShowUI(false);
  Hide();
}

void SettingsManager::Privacy() {
  SDKManager::OpenPrivacy();
}

void SettingsManager::UserAgreement() {
  SDKManager::OpenUserAgree();
}

void SettingsManager::RestorePurchases() {}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SettingsManager)
