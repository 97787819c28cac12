#include "game/presentation/settings_manager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/store/prefs_commit.h"
#include "engine/ui/button.h"
#include "game/edition/kivo_canvas.h"
#include "game/items/joystick_manager_link.h"
#include "game/monetization/shop_manager_link.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/settings_panel_button.h"
#include "game/presentation/sound_manager.h"
#include "platform/fake_publisher_sdk.h"
#include "presentation_fixture.h"
#include "fake_distribution_use.h"

namespace bistro {
namespace {

// The joystick manager as the panel sees it: it loads and saves "joystick" itself.
class StubJoystickManager final : public Component, public IJoystickManager {
  BISTRO_COMPONENT(StubJoystickManager)
 public:
  template <class V>
  void Fields(V&) {}
  bool joystickEnabled = true;
  // A missing key reads as 1, so the joystick is on until it has been switched off once.
  void Start() override { joystickEnabled = Prefs::GetInt("joystick", 1) == 1; }
  bool IsJoystickEnabled() const override { return joystickEnabled; }
  void EnableJoystick() override {
    joystickEnabled = true;
    Prefs::SetInt("joystick", 1);
  }
  void DisableJoystick() override {
    joystickEnabled = false;
    Prefs::SetInt("joystick", 0);
  }
};
BISTRO_COMPONENT_IMPL(StubJoystickManager)

class Calls final : public Component, public IShopManager {
  BISTRO_COMPONENT(Calls)
 public:
  template <class V>
  void Fields(V&) {}
  std::vector<std::string> log;
  // Records the argument as well as the call, so a test can tell which way the shop was opened.
  void ShowUI(bool isClick) override { log.push_back(isClick ? "ShowUI(true)" : "ShowUI(false)"); }
};
BISTRO_COMPONENT_IMPL(Calls)

class SettingsManagerTest : public testing::PresentationFixture {
 protected:
  // The game's managers and a panel, as a scene load creates them; one frame run.
  SettingsManager* MakeScene(bool withJoystickManager = true) {
    // The managers exist before the panel does, so the panel can read their states when it starts.
    world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
    world->CreateGameObject("Sounds")->AddComponent<SoundManager>();
    if (withJoystickManager)
      IJoystickManager::Instance = world->CreateGameObject("Joystick")->AddComponent<StubJoystickManager>();
    GameObject* panel = world->CreateGameObject("Settings");
    // The panel stays inactive while its fields are filled, so the component wakes with the
    // button, dropdown, icons and sprites already in place.
    panel->SetActive(false);
    auto* s = panel->AddComponent<SettingsManager>();
    s->settingsButton = world->CreateGameObject("Button", &panel->transform());
    s->settingsDropdown = world->CreateGameObject("Dropdown", &panel->transform());
    s->privacyButton = world->CreateGameObject("Privacy", &s->settingsDropdown->transform());
    s->hapticsImage = world->CreateGameObject("HapticsIcon", &panel->transform())->AddComponent<ui::Image>();
    s->joystickImage = world->CreateGameObject("JoystickIcon", &panel->transform())->AddComponent<ui::Image>();
    s->soundImage = world->CreateGameObject("SoundIcon", &panel->transform())->AddComponent<ui::Image>();
    s->hapticsOnSprite = "haptics_on";
    s->hapticsOffSprite = "haptics_off";
    s->joystickOnSprite = "joystick_on";
    s->joystickOffSprite = "joystick_off";
    s->soundOnSprite = "sound_on";
    s->soundOffSprite = "sound_off";
    panel->SetActive(true);
    // The first frame runs the Start methods, which load the switches and set the icons; tests can
    // then check them straight away.
    RunFrames(1);
    return s;
  }
  Calls* MakeCalls() {
    auto* c = world->CreateGameObject("Calls")->AddComponent<Calls>();
    // Registering the recorder as the shop manager is what lets the panel's NoAds entry reach the
    // log.
    IShopManager::Instance = c;
    // The main distribution canvas, with its native and mini-video rectangles.
    GameObject* canvas = world->CreateGameObject("KivoCanvas");
    // As with the panel, the canvas is activated only once both rectangles are assigned.
    canvas->SetActive(false);
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    auto* kivo = canvas->AddComponent<KivoCanvas>();
    kivo->nativeRect = world->CreateGameObject("Native", &canvas->transform())->AddComponent<ui::RectTransform>();
    kivo->miniVideoRect = world->CreateGameObject("Mini", &canvas->transform())->AddComponent<ui::RectTransform>();
    canvas->SetActive(true);
    return c;
  }
};

TEST_F(SettingsManagerTest, StartsHiddenWithIconsFromTheStates) {
  // The preferences are written before the managers start, as they load them then. Here "haptic" 0
  // gives the off icon, "isMuted" 1 gives sound_off, and the absent "joystick" key falls back to
  // on.
  Prefs::SetInt("haptic", 0);
  Prefs::SetInt("isMuted", 1);
  SettingsManager* s = MakeScene();
  EXPECT_TRUE(s->settingsButton->activeSelf());
  EXPECT_FALSE(s->settingsDropdown->activeSelf());
  EXPECT_EQ(s->hapticsImage->sprite, ui::Sprite("haptics_off"));
  EXPECT_EQ(s->joystickImage->sprite, ui::Sprite("joystick_on"));
  EXPECT_EQ(s->soundImage->sprite, ui::Sprite("sound_off"));
}

TEST_F(SettingsManagerTest, TurningVibrationOnVibratesOnceAndOffDoesNot) {
  Prefs::SetInt("haptic", 0);  // the first run switched it off
  SettingsManager* s = MakeScene();
  s->ToggleHaptics();
  EXPECT_TRUE(HapticManager::Instance()->hapticEnabled);
  EXPECT_EQ(haptics.impacts, std::vector<HapticImpact>{HapticImpact::Light});
  EXPECT_EQ(s->hapticsImage->sprite, ui::Sprite("haptics_on"));
  s->ToggleHaptics();
  EXPECT_FALSE(HapticManager::Instance()->hapticEnabled);
  // Still the single impact from switching on, so switching off added none.
  EXPECT_EQ(haptics.impacts.size(), 1u);
  EXPECT_EQ(s->hapticsImage->sprite, ui::Sprite("haptics_off"));
}

TEST_F(SettingsManagerTest, EverySwitchIsSavedUnderItsKey) {
  SettingsManager* s = MakeScene();
  // With nothing stored all three switches begin on, so one toggle each turns them off. The sound
  // key has the opposite sense: off is stored as "isMuted" 1, while the other two store 0. The
  // fallback of -1 in the reads tells a key that was never saved from a saved 0.
  s->ToggleHaptics();
  s->ToggleJoystick();
  s->ToggleSound();
  EXPECT_EQ(Prefs::GetInt("haptic", -1), 0);
  EXPECT_EQ(Prefs::GetInt("joystick", -1), 0);
  EXPECT_EQ(Prefs::GetInt("isMuted", -1), 1);
  EXPECT_EQ(s->joystickImage->sprite, ui::Sprite("joystick_off"));
  EXPECT_EQ(s->soundImage->sprite, ui::Sprite("sound_off"));
  s->ToggleJoystick();
  s->ToggleSound();
  EXPECT_EQ(Prefs::GetInt("joystick", -1), 1);
  EXPECT_EQ(Prefs::GetInt("isMuted", -1), 0);
}

TEST_F(SettingsManagerTest, JoystickSwitchIsSavedWithoutAJoystickManager) {
  SettingsManager* s = MakeScene(false);
  // With no manager to save the choice, the panel has to write the key itself, and JoystickOn has
  // to answer from the store.
  s->ToggleJoystick();
  EXPECT_EQ(Prefs::GetInt("joystick", -1), 0);
  EXPECT_FALSE(SettingsManager::JoystickOn());
  EXPECT_EQ(s->joystickImage->sprite, ui::Sprite("joystick_off"));
}

TEST_F(SettingsManagerTest, SavedSwitchesSurviveAStoreReopen) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's directory, and the removal
  // below clears what an aborted run with the same id left behind.
  fs::path dir = fs::temp_directory_path() / ("bistro-settings-panel-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string path = (dir / "prefs.sqlite3").string();
  {
    auto file = PrefsStore::OpenFile(path);
    // The file store must be in use before any manager is created, or they would load from and
    // save to the fixture's store.
    Prefs::Use(file.get());
    // Asking for the system puts it into this world, so that the frame run below ends with a
    // commit to the file.
    world->GetSystem<PrefsCommitSystem>();
    HapticManager* h = world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
    // Vibration starts off here, so the single toggle below leaves it on while the joystick and
    // sound end off. The reopened file must therefore hold a mix of states and not just the
    // defaults.
    h->DisableHaptic();  // the first start turns vibration off
    SettingsManager* s = MakeScene();
    s->ToggleHaptics();
    s->ToggleJoystick();
    s->ToggleSound();
    RunFrames(1);  // the frame's end commits
    // The world goes first, while its store is still in use; then the store is detached, and the
    // file closes at the end of the block, before it is opened again.
    world.reset();
    Prefs::Use(nullptr);
  }
  // A restart: a fresh world on the reopened file.
  auto file = PrefsStore::OpenFile(path);
  Prefs::Use(file.get());
  world = std::make_unique<World>();
  SettingsManager* s = MakeScene();
  EXPECT_TRUE(HapticManager::Instance()->hapticEnabled);
  EXPECT_TRUE(SoundManager::Instance()->isMuted);
  EXPECT_FALSE(SettingsManager::JoystickOn());
  EXPECT_EQ(s->hapticsImage->sprite, ui::Sprite("haptics_on"));
  EXPECT_EQ(s->joystickImage->sprite, ui::Sprite("joystick_off"));
  world.reset();
  Prefs::Use(nullptr);
  // The database is closed before its directory is removed.
  file.reset();
  fs::remove_all(dir);
}

TEST_F(SettingsManagerTest, ShowAndHideSwapTheButtonForTheDropdownAndTheAdverts) {
  FakeDistributionSdk dist;
  dist.readyByDefault = false;
  // Declared after the fake, so it is destroyed before it and the fake isn't left in use once it
  // is gone.
  testing::UseDistribution usingDist(dist);
  MakeCalls();
  SettingsManager* s = MakeScene();
  // Drops the calls made during setup, leaving just those of Show and Hide.
  dist.sequence.clear();
  s->Show();
  EXPECT_FALSE(s->settingsButton->activeSelf());
  EXPECT_TRUE(s->settingsDropdown->activeSelf());
  s->Hide();
  EXPECT_TRUE(s->settingsButton->activeSelf());
  EXPECT_EQ(dist.sequence, (std::vector<std::string>{"place:load_msg", "close:load_msg"}));

  dist.sequence.clear();
  // The town adds the mini video to the exchange. Show closes it before placing the panel's native
  // advert, and Hide places it again before closing the native one, so the expected order matters
  // as well as the calls.
  world->CreateScene("TownScene");
  s->Show();
  s->Hide();
  EXPECT_EQ(dist.sequence, (std::vector<std::string>{"close:mini_video", "place:load_msg", "place:mini_video",
                                                   "close:load_msg"}));
}

TEST_F(SettingsManagerTest, PanelEntriesReachTheirServices) {
  FakePublisherSdk sdk;
  Publisher::Use(&sdk);
  FakeDistributionSdk dist;
  dist.readyByDefault = false;
  testing::UseDistribution usingDist(dist);
  Calls* calls = MakeCalls();
  SettingsManager* s = MakeScene();
  s->Show();
  calls->log.clear();
  s->ShowGDPR();
  s->Privacy();
  s->UserAgreement();
  s->RestorePurchases();
  s->NoAds();
  EXPECT_EQ(sdk.privacyShows, 1);
  EXPECT_EQ(dist.privacyOpens, 1);
  EXPECT_EQ(dist.agreementOpens, 1);
  // Of the five entries called, only NoAds shows the shop, and it passes false for isClick.
  EXPECT_EQ(calls->log, (std::vector<std::string>{"ShowUI(false)"}));
  EXPECT_EQ(dist.sequence.back(), "close:load_msg") << "the panel closes with its native advert";
  // The test never calls Hide, so the panel was closed by the entries themselves.
  EXPECT_FALSE(s->settingsDropdown->activeSelf());
  s->HidePrivacyButton();
  EXPECT_FALSE(s->privacyButton->activeSelf());
  Publisher::Use(nullptr);
}

TEST_F(SettingsManagerTest, WithoutLaterServicesTheEntriesDoNothing) {
  // MakeCalls is left out, so there is no shop manager or advert canvas. The entries must cope
  // with that and still close the panel.
  SettingsManager* s = MakeScene();
  s->Show();
  s->Privacy();
  s->UserAgreement();
  s->NoAds();
  EXPECT_FALSE(s->settingsDropdown->activeSelf());
  EXPECT_TRUE(s->settingsButton->activeSelf());
}


TEST_F(SettingsManagerTest, PanelButtonsCallTheirEntries) {
  SettingsManager* s = MakeScene();
  // Builds a button below the dropdown. It stays inactive until its entry name is set, because the
  // name is looked up and connected to the click on activation.
  auto wire = [&](const char* name, const char* entry) {
    GameObject* go = world->CreateGameObject(name, &s->settingsDropdown->transform());
    go->SetActive(false);
    auto* button = go->AddComponent<ui::Button>();
    go->AddComponent<SettingsPanelButton>()->entry = entry;
    go->SetActive(true);
    return button;
  };
  ui::Button* sound = wire("SoundButton", "ToggleSound");
  ui::Button* close = wire("CloseButton", "Hide");
  s->Show();
  sound->Click();
  // Nothing was stored before, so sound was on and one click saves "isMuted" as 1.
  EXPECT_EQ(Prefs::GetInt("isMuted", -1), 1);
  close->Click();
  EXPECT_FALSE(s->settingsDropdown->activeSelf());
}

TEST_F(SettingsManagerTest, PanelButtonWithAnUnknownEntryIsReported) {
  SettingsManager* s = MakeScene();
  // The capture must exist before activation, which is when the unknown name is reported. Quiet
  // mode covers just that step, and the capture still receives the error.
  LogCapture log;
  Log::SetQuiet(true);
  GameObject* go = world->CreateGameObject("Odd", &s->transform());
  go->SetActive(false);
  auto* button = go->AddComponent<ui::Button>();
  go->AddComponent<SettingsPanelButton>()->entry = "ToggleMusic";
  go->SetActive(true);
  Log::SetQuiet(false);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.lines()[0].text.find("Settings/Odd") != std::string::npos) << log.lines()[0].text;
  // An unknown name leaves the button without a listener, so clicking it has no effect. The lookup
  // below shows the contrast: a known name yields the matching SettingsManager method.
  EXPECT_EQ(button->onClick.listenerCount(), 0);
  EXPECT_EQ(SettingsPanelButton::Find("ToggleSound"), &SettingsManager::ToggleSound);
}

}  // namespace
}  // namespace bistro
