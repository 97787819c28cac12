// The shipped sound manager, heard: its template with the built-in clips,
// played through the offline capture service and measured from the samples.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio.h"
#include "engine/audio/capture_audio_service.h"
#include "engine/engine_components.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "game/presentation/sound_manager.h"
#include "game/register.h"
#include "shipped_templates.h"
#include "sound_analysis.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

constexpr float kFrame = 0.04f;  // 1764 samples

class SoundCaptureTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Audio::Use(&capture);
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterPresentationComponents(ComponentRegistry::Global());
    GameObject* tpl = LoadShipped("Services/SoundManager");
    ASSERT_NE(tpl, nullptr);
    sounds = world->Instantiate(*tpl, math::kZero, math::kIdentity)->GetComponent<SoundManager>();
    ASSERT_NE(sounds, nullptr);
    Frames(1);  // Start: the default pitches are read
  }
  void TearDown() override {
    world.reset();
    Audio::Use(nullptr);
    Prefs::Use(nullptr);
    WorldFixture::TearDown();
  }
  void Frames(int n) { RunFrames(n, kFrame); }
  size_t Now() const { return capture.samples().size(); }
  SoundSpan Since(size_t from) const { return {&capture.samples(), from, Now()}; }
  void StopMusic() {
    sounds->backgroundMusic->Stop();
    Frames(1);
  }
  // The time (in samples from `from`) of the `n`-th upward zero crossing, between samples.
  double NthCrossing(size_t from, int n) const {
    const std::vector<float>& s = capture.samples();
    for (size_t i = from + 1; i < s.size(); ++i)
      if (s[i - 1] < 0 && s[i] >= 0 && --n == 0) return static_cast<double>(i - 1 - from) + s[i - 1] / (s[i - 1] - s[i]);
    return 0;
  }

  std::unique_ptr<PrefsStore> store;
  CaptureAudioService capture;
  SoundManager* sounds = nullptr;
};

TEST_F(SoundCaptureTest, MusicPlaysUnderTheEffectsAndMuteSilencesEverything) {
  Frames(25);
  const double music = Rms(Whole(capture.samples()));
  EXPECT_GT(music, 0.01);

  size_t at = Now();
  sounds->PlayPickupSound();
  Frames(2);
  EXPECT_GT(Rms(Since(at)), 2 * music) << "an effect stands out over the music";

  sounds->PlayCollectCoinSound();  // still ringing when the mute comes
  Frames(1);
  sounds->SetMute(true);
  Frames(1);  // the fade
  at = Now();
  sounds->PlayPickupSound();
  sounds->PlayUnlockSound();
  sounds->PlayButtonSound();
  Frames(15);
  EXPECT_EQ(Peak(Since(at)), 0.0f);

  sounds->ToggleMute();
  at = Now();
  Frames(25);
  EXPECT_TRUE(sounds->backgroundMusic->isPlaying());
  EXPECT_GT(Rms(Since(at)), music / 2);
}

TEST_F(SoundCaptureTest, ConsecutivePickupsRiseInPitchAndAPauseStartsAgain) {
  StopMusic();
  std::vector<size_t> onsets;
  auto pickup = [&](int framesAfter) {
    onsets.push_back(Now());  // the sound starts with the next frame's samples
    sounds->PlayPickupSound();
    Frames(framesAfter);
  };
  for (int i = 0; i < 5; ++i) pickup(4);  // 0.16 s apart
  Frames(6);                              // a pause longer than the run waits
  pickup(4);
  ASSERT_LT(Onset(capture.samples(), onsets[0]) - onsets[0], 88u) << "the sound starts with the frame after the call";

  // The 30th crossing comes earlier in proportion to the pitch.
  const double base = NthCrossing(onsets[0], 30);
  ASSERT_GT(base, 0);
  for (size_t k = 1; k < 5; ++k)
    EXPECT_NEAR(base / NthCrossing(onsets[k], 30), 1 + 0.02 * static_cast<double>(k), 0.004) << "pickup " << k;
  EXPECT_NEAR(base / NthCrossing(onsets[5], 30), 1.0, 0.004) << "after the pause";
}

TEST_F(SoundCaptureTest, EverySoundAtOnceStaysBelowFullScale) {
  const size_t at = Now();
  for (int frame = 0; frame < 30; ++frame) {
    sounds->PlayCollectCoinSound();
    sounds->PlayPickupSound();
    sounds->PlayDropSound();
    sounds->PlaySpendCoinSound();
    sounds->PlayUnlockSound();
    sounds->PlayButtonSound();
    sounds->PlayErrorSound();
    Frames(1);
  }
  EXPECT_GT(Rms(Since(at)), 0.05);
  EXPECT_LT(Peak(Since(at)), 1.0f);
}

TEST_F(SoundCaptureTest, RestartsAndTheMuteSwitchDoNotClick) {
  const size_t at = Now();
  for (int frame = 0; frame < 30; ++frame) {
    if (frame % 5 == 0) sounds->PlayUnlockSound();  // cuts the last one short while it still rings
    if (frame == 12) sounds->SetMute(true);         // the music and the chord at full level
    if (frame == 22) sounds->SetMute(false);
    Frames(1);
  }
  EXPECT_GT(Peak(Since(at)), 0.2f);
  EXPECT_LT(LargestKink(Since(at)), 0.05f);
}

TEST_F(SoundCaptureTest, ATapClicksAndATapOnAButtonSwitchedOffSoundsTheError) {
  auto* button = world->CreateGameObject("Button")->AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  button->OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sounds->buttonSound->isPlaying());
  EXPECT_FALSE(sounds->errorSound->isPlaying());
  Frames(5);
  button->interactable = false;
  button->OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(sounds->buttonSound->isPlaying());
  EXPECT_TRUE(sounds->errorSound->isPlaying());
  button->Click();  // from code: not a tap, no sound
  Frames(15);
  EXPECT_FALSE(sounds->errorSound->isPlaying());
  button->interactable = true;
  button->Click();
  EXPECT_FALSE(sounds->buttonSound->isPlaying());
}

TEST_F(SoundCaptureTest, AClipNameTheLibraryLacksIsAnErrorNamingTheSource) {
  ExpectError("no clip named 'pikup'");
  LogCapture log;
  GameObject* typo = world->CreateGameObject("Typo", &sounds->transform());
  typo->SetActive(false);
  typo->AddComponent<AudioSource>()->clip = "pikup";
  typo->SetActive(true);  // awakes as a file-loaded source does, its fields set
  bool named = false;
  for (const LogCapture::Line& line : log.lines())
    named |= line.level == LogLevel::Error && line.text.find("'SoundManager/Typo'") != std::string::npos &&
             line.text.find("field clip") != std::string::npos && line.text.find("known: background") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace bistro::testing
