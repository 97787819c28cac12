// The settings gear and panel as shipped in the restaurant and the town: the
// gear sits clear of every other display on common portrait screens, the open
// panel fits on them, every sprite it names is drawn, and its switches reach
// the sound and vibration services that the loading scene starts.
#include <string>
#include <vector>

#include "../levels/shipped_fixture.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_service.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/settings_manager.h"
#include "game/presentation/sound_manager.h"
#include "platform/recording_haptics.h"
#include "shipped_templates.h"

namespace bistro::testing {
namespace {

struct ScreenSize {
  int width, height;
};
// The window, the reference layout, a tall phone, a narrow phone and a tablet.
constexpr ScreenSize kScreens[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {1080, 2520}, {1536, 2048}};

// The comparisons are strict, so rectangles that share just an edge don't overlap: with a from x 0
// to 10 and b starting at 10, the test 10 < 10 fails.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// An empty rectangle fails at once, so a control that ScreenRectOf can't find counts as off screen
// instead of passing at the origin. On a 540 wide screen a right edge at 540.4 passes and one at
// 540.6 fails.
bool OnScreen(const ui::Rect& r, const ScreenSize& s) {
  constexpr float kSlack = 0.5f;  // rounding of the layout
  return r.width > 0 && r.height > 0 && r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= s.width + kSlack &&
         r.y + r.height <= s.height + kSlack;
}

// Accepts null and objects without a RectTransform, giving a default rectangle for both. The
// result belongs to the last layout, so callers run LayoutUi for the wanted screen size first.
ui::Rect ScreenRectOf(GameObject* object) {
  auto* rect = object ? object->GetComponent<ui::RectTransform>() : nullptr;
  return rect ? rect->screenRect() : ui::Rect{};
}

// The test parameter is the name of the scene to open on top of the loading scene.
class SettingsCanvasTest : public ShippedFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // The services are detached after the base teardown, so they stay installed while it runs. They
  // are members of this fixture, and the global pointers must not outlive them.
  void TearDown() override {
    ShippedFixture::TearDown();
    Haptics::Use(nullptr);
    Audio::Use(nullptr);
  }
  // The managers of the loading scene, then the scene under test.
  SettingsManager* Open(const std::string& scene) {
    // Both recorders have to be installed before the loading scene, because its managers start the
    // music and vibrations through whichever service is in use.
    Audio::Use(&audio);
    Haptics::Use(&haptics);
    LoadScene("Loading");
    LoadScene(scene);
    RunFrames(1);
    GameObject* canvas = world->Find("SettingsCanvas");
    // A scene without the canvas gives null, which each test turns into a failed assertion before
    // touching the panel.
    return canvas ? canvas->GetComponent<SettingsManager>() : nullptr;
  }
  // A control of the panel, shown or not.
  static GameObject* PanelPart(SettingsManager* settings, const std::string& path) {
    // The path is relative to the settings canvas, with slashes between levels, such as
    // "Dropdown/Panel/Sound". A path that leads nowhere gives null.
    Transform* t = settings->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  static ui::Button* ButtonAt(SettingsManager* settings, const std::string& path) {
    GameObject* object = PanelPart(settings, path);
    return object ? object->GetComponent<ui::Button>() : nullptr;
  }

  NullAudioService audio;
  RecordingHaptics haptics;
};

TEST_P(SettingsCanvasTest, TheGearStaysClearOfTheOtherDisplaysAndThePanelFits) {
  SettingsManager* settings = Open(GetParam());
  ASSERT_NE(settings, nullptr);
  GameObject* gear = settings->settingsButton.Get();
  ASSERT_NE(gear, nullptr);
  ASSERT_TRUE(gear->activeInHierarchy());
  ASSERT_FALSE(settings->settingsDropdown->activeSelf());

  // Everything else drawn on the screen, except full-screen backdrops.
  std::vector<GameObject*> displays;
  // The list is built once, with the panel closed, and reused for each screen size; only the
  // rectangles change between sizes.
  for (ui::Graphic* g : world->FindObjectsOfType<ui::Graphic>(false)) {
    GameObject* object = &g->gameObject();
    // The gear and panel are themselves graphics below the SettingsManager. Without this skip the
    // gear would be reported as covering itself.
    if (object->GetComponentInParent<SettingsManager>(true)) continue;
    const ui::Canvas* canvas = object->GetComponentInParent<ui::Canvas>(true);
    if (canvas && canvas->renderMode == ui::RenderMode::ScreenSpaceOverlay) displays.push_back(object);
  }
  ASSERT_FALSE(displays.empty()) << GetParam() << " shows something besides the gear";

  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    // The previous round ended with the panel open, so it is closed again before the gear is
    // measured.
    settings->Hide();
    ui::LayoutUi(*world, screen.width, screen.height);
    const ui::Rect gearRect = ScreenRectOf(gear);
    EXPECT_TRUE(OnScreen(gearRect, screen));
    // Screen y grows upwards. On 1080 x 1920 the gear's centre must lie beyond x 540 and above y
    // 1632.
    EXPECT_GT(gearRect.center().x, screen.width * 0.5f) << "the gear belongs in the right-hand corner";
    EXPECT_GT(gearRect.center().y, screen.height * 0.85f) << "the gear belongs at the top";
    for (GameObject* display : displays) {
      const ui::Rect r = ScreenRectOf(display);
      // Backdrops are recognised per screen size, since their rectangles follow the layout. Both
      // sides must reach the screen's, so a bar that is full width but low is still checked
      // against the gear.
      if (r.width >= screen.width && r.height >= screen.height) continue;
      EXPECT_FALSE(Overlap(gearRect, r)) << "the gear covers " << display->Path();
    }

    // Opening the panel changes what is shown, so the layout runs a second time before its parts
    // are measured.
    settings->Show();
    ui::LayoutUi(*world, screen.width, screen.height);
    for (const char* part : {"Dropdown/Panel", "Dropdown/Panel/Header", "Dropdown/Panel/Close",
                             "Dropdown/Panel/Sound", "Dropdown/Panel/Haptics", "Dropdown/Panel/Joystick"})
      EXPECT_TRUE(OnScreen(ScreenRectOf(PanelPart(settings, part)), screen)) << part;
  }
}

TEST_P(SettingsCanvasTest, EverySpriteOfTheGearAndThePanelIsDrawn) {
  SettingsManager* settings = Open(GetParam());
  ASSERT_NE(settings, nullptr);
  std::vector<std::string> names;
  for (ui::Image* image : settings->GetComponentsInChildren<ui::Image>(true)) names.push_back(image->sprite.name);
  // An image holds just the sprite of its current state, so the sprites for both states of each
  // switch are added from the fields.
  for (const ui::Sprite* s : {&settings->soundOnSprite, &settings->soundOffSprite, &settings->hapticsOnSprite,
                              &settings->hapticsOffSprite, &settings->joystickOnSprite, &settings->joystickOffSprite})
    names.push_back(s->name);
  for (const std::string& name : names) {
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(InShippedSpriteSheet(name)) << name;
  }
  // Each switch shows two different looks.
  EXPECT_NE(settings->soundOnSprite, settings->soundOffSprite);
  EXPECT_NE(settings->hapticsOnSprite, settings->hapticsOffSprite);
  EXPECT_NE(settings->joystickOnSprite, settings->joystickOffSprite);
}

TEST_P(SettingsCanvasTest, TheSoundSwitchStopsTheMusicAndTheEffects) {
  SettingsManager* settings = Open(GetParam());
  ASSERT_NE(settings, nullptr);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound->backgroundMusic.Get(), nullptr) << "the loading scene gives the sound manager its music";
  ASSERT_NE(sound->pickupSound.Get(), nullptr);
  EXPECT_TRUE(sound->backgroundMusic->isPlaying());

  ui::Button* toggle = ButtonAt(settings, "Dropdown/Panel/Sound");
  ASSERT_NE(toggle, nullptr);
  settings->Show();
  ASSERT_TRUE(toggle->Click());
  EXPECT_FALSE(sound->backgroundMusic->isPlaying());
  // Earlier plays, such as the start of the music, are dropped so that the empty record below
  // speaks for the two muted calls alone.
  audio.ClearRecord();
  sound->PlayPickupSound();
  sound->PlayCollectCoinSound();
  RunFrames(1);
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_EQ(audio.PlayingCount(), 0);

  ASSERT_TRUE(toggle->Click());
  EXPECT_TRUE(sound->backgroundMusic->isPlaying());
  sound->PlayPickupSound();
  // Exactly one play shows that sound is back and that the pickup requested while muted wasn't
  // kept and played late.
  EXPECT_EQ(audio.PlaysOf("pickup").size(), 1u);
}

TEST_P(SettingsCanvasTest, TheVibrationSwitchStartsAndStopsTheVibrations) {
  SettingsManager* settings = Open(GetParam());
  ASSERT_NE(settings, nullptr);
  HapticManager* vibration = HapticManager::Instance();
  ASSERT_NE(vibration, nullptr);
  vibration->DisableHaptic();  // as the first start leaves it
  // DisableHaptic was called on the manager directly, past the panel, so Start runs again to bring
  // the icons in line with it.
  settings->Start();           // the icons as a fresh scene shows them
  vibration->HapticMedium();
  EXPECT_TRUE(haptics.impacts.empty());

  ui::Button* toggle = ButtonAt(settings, "Dropdown/Panel/Haptics");
  ASSERT_NE(toggle, nullptr);
  settings->Show();
  ASSERT_TRUE(toggle->Click());
  EXPECT_EQ(haptics.impacts, std::vector<HapticImpact>{HapticImpact::Light}) << "switching on confirms with one";
  vibration->HapticMedium();
  // One impact is the confirmation from the switch and the second is this call. The count staying
  // at 2 further down shows that switching off gives no confirmation and that both later calls are
  // ignored.
  EXPECT_EQ(haptics.impacts.size(), 2u);

  ASSERT_TRUE(toggle->Click());
  vibration->HapticMedium();
  vibration->HapticLight();
  EXPECT_EQ(haptics.impacts.size(), 2u);
}

// Each of the four tests runs once per scene, eight cases in all.
INSTANTIATE_TEST_SUITE_P(Scenes, SettingsCanvasTest, ::testing::Values("SampleScene", "TownScene"));

}  // namespace
}  // namespace bistro::testing
