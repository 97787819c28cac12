/*
 * Plays sounds through a SoundManager in a test world and checks them against the audio record
 * that the fixture keeps. Make builds a manager with wired sources, RunFrames moves time on by
 * fixed steps, and Pitches reads back the pitch of each recorded play by clip name. The
 * parameterised suites check how quick repeats shift the pitch and when a run starts again. The
 * single tests cover muting, the saved mute setting, the coin sounds and the manager that is made
 * on demand.
 */
#include "game/presentation/sound_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace bistro {
namespace {

constexpr float kStep = 0.04f;  // 0.16 s is four frames

class SoundManagerTest : public testing::PresentationFixture {
 protected:
  // A manager whose sources are children of its object, made as a scene load makes them.
  SoundManager* Make(float pickupPitch = 1, float dropPitch = 1) {
    GameObject* root = world->CreateGameObject("Sounds");
    // The root stays inactive while its parts are added, so the manager finds every source already
    // wired when it is activated below.
    root->SetActive(false);
    auto* sm = root->AddComponent<SoundManager>();
    sm->pickupSound = Source(root, "pickup", pickupPitch);
    sm->dropSound = Source(root, "drop", dropPitch);
    sm->collectCoinSound = Source(root, "coin");
    // Both coin sources share one clip name, so PlaysOf("coin") returns collects and spends mixed,
    // in the order they were played.
    sm->spendCoinSound = Source(root, "coin");
    AudioSource* music = Source(root, "music");
    music->loop = true;
    sm->backgroundMusic = music;
    root->SetActive(true);
    return sm;
  }
  AudioSource* Source(GameObject* root, const std::string& clip, float pitch = 1) {
    GameObject* go = world->CreateGameObject(clip, &root->transform());
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->pitch = pitch;
    // With this off, a recorded play comes from the manager and not from a source starting by
    // itself. That holds for the music too.
    s->playOnAwake = false;
    return s;
  }
  std::vector<float> Pitches(const std::string& clip) const {
    std::vector<float> out;
    for (const PlayRecord& p : audio.PlaysOf(clip)) out.push_back(p.pitch);
    return out;
  }
};

// Sizes must match first, so a missing or extra play fails as surely as a wrong pitch. The
// tolerance absorbs float error from adding 0.02 steps and is far smaller than one step.
MATCHER_P(PitchesNear, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (std::abs(arg[i] - expected[i]) > 1e-4f) return false;
  return true;
}

// One pitch-run scenario: 'P' pickup, 'D' drop, '.' one frame of 0.04 s.
struct PitchRun {
  const char* name;
  const char* script;
  std::vector<float> pickups;  // pitch offsets from the default
  std::vector<float> drops;
};

std::string RunName(const ::testing::TestParamInfo<PitchRun>& run) { return run.param.name; }

class PitchRunTest : public SoundManagerTest, public ::testing::WithParamInterface<PitchRun> {};

TEST_P(PitchRunTest, PitchesFollowTheRun) {
  const PitchRun& run = GetParam();
  // The two default pitches differ, so a drop played from the pickup's base pitch, or the reverse,
  // would not match.
  SoundManager* sm = Make(1.0f, 0.9f);
  RunFrames(1, kStep);
  // In "P....P........P" the second pickup comes 0.16 s after the first and plays at 1.02. The
  // third comes 0.32 s after the second, past the 0.25 s window, and plays at 1.0 again.
  for (const char* c = run.script; *c; ++c) {
    if (*c == 'P') sm->PlayPickupSound();
    if (*c == 'D') sm->PlayDropSound();
    if (*c == '.') RunFrames(1, kStep);
  }
  std::vector<float> pickups, drops;
  // The table holds offsets only; the bases added here must equal the pitches given to Make above.
  for (float o : run.pickups) pickups.push_back(1.0f + o);
  for (float o : run.drops) drops.push_back(0.9f + o);
  EXPECT_THAT(Pitches("pickup"), PitchesNear(pickups));
  EXPECT_THAT(Pitches("drop"), PitchesNear(drops));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PitchRunTest,
    ::testing::Values(
        PitchRun{"FivePickups016Apart", "P....P....P....P....P", {0, 0.02f, 0.04f, 0.06f, 0.08f}, {}},
        PitchRun{"PauseRestarts", "P....P........P", {0, 0.02f, 0}, {}},
        PitchRun{"DropRestartsThePickupRun", "P....P....D....P", {0, 0.02f, 0}, {0}},
        PitchRun{"DropsFall", "D....D....D", {}, {0, -0.02f, -0.04f}},
        PitchRun{"PickupRestartsTheDropRun", "D....D....P....D", {0}, {0, -0.02f, 0}},
        // A sound still playing is not restarted, and the skipped call does not count.
        PitchRun{"StillPlayingIsSkipped", "PP.P....P", {0, 0.02f}, {}}),
    RunName);

// A run waits exactly 0.25 s: a pickup one frame sooner climbs, one on the
// frame the quarter second is up starts again.
class RunWindow : public SoundManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(RunWindow, EndsOnTheFrameAQuarterSecondAfterTheLastSound) {
  const float step = GetParam();
  // Gives 15, 5 and 25 frames for the three steps. Rounding matters because the float quotient can
  // land just under the whole number, and a plain cast would then lose a frame.
  const int frames = static_cast<int>(std::lround(SoundManager::kRunWindow / step));
  SoundManager* sm = Make(1.0f, 0.9f);
  RunFrames(1, step);
  // The window is measured from the latest pickup, not from the start of the run. With a 0.05 s
  // step the second pickup comes 4 frames after the first and climbs to 1.02; the third comes 5
  // frames after the second and is back at 1.0.
  for (int wait : {frames - 1, frames}) {
    sm->PlayPickupSound();
    RunFrames(wait, step);
  }
  sm->PlayPickupSound();
  EXPECT_THAT(Pitches("pickup"), PitchesNear(std::vector<float>{1.0f, 1.02f, 1.0f}));
}

INSTANTIATE_TEST_SUITE_P(Steps, RunWindow, ::testing::Values(1.0f / 60, 0.05f, 0.01f));

TEST_F(SoundManagerTest, DefaultPitchesAreReadBeforeTheFirstFrame) {
  // Different pitches for the two sources make defaults that were swapped or shared show up in the
  // checks.
  SoundManager* sm = Make(1.5f, 0.8f);
  sm->pickupSound->pitch = 1.5f;
  RunFrames(1, kStep);
  EXPECT_FLOAT_EQ(sm->defaultPitchPickup, 1.5f);
  EXPECT_FLOAT_EQ(sm->defaultPitchDrop, 0.8f);
}

TEST_F(SoundManagerTest, WithoutModifyPitchEveryPickupPlaysAtItsSourcePitch) {
  SoundManager* sm = Make(1.2f);
  sm->modifyPitch = false;
  RunFrames(1, kStep);
  for (int i = 0; i < 3; ++i) {
    sm->PlayPickupSound();
    // Four frames are 0.16 s, short enough to continue a run. With pitch changes on, the three
    // plays would be 1.2, 1.22 and 1.24.
    RunFrames(4, kStep);
  }
  EXPECT_THAT(Pitches("pickup"), PitchesNear(std::vector<float>{1.2f, 1.2f, 1.2f}));
  EXPECT_EQ(sm->pickupCount, 0);
}

TEST_F(SoundManagerTest, MutedPlaysNothingAndKeepsTheRuns) {
  SoundManager* sm = Make();
  RunFrames(1, kStep);
  sm->PlayPickupSound();
  sm->SetMute(true);
  // Forgets the first pickup and the music, so the emptiness check below covers just the calls
  // made while muted.
  audio.ClearRecord();
  // Long enough for the first pickup to have ended, so silence afterwards is due to the mute and
  // not to the rule that skips a sound still playing.
  RunFrames(4, kStep);
  sm->PlayPickupSound();
  sm->PlayDropSound();
  sm->PlayCollectCoinSound();
  sm->PlaySpendCoinSound();
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_EQ(sm->pickupCount, 1);  // the drop call while muted did not restart it
}

TEST_F(SoundManagerTest, MuteStopsTheMusicAndIsSaved) {
  SoundManager* sm = Make();
  RunFrames(1, kStep);
  ASSERT_TRUE(sm->backgroundMusic->isPlaying());
  sm->ToggleMute();
  EXPECT_TRUE(sm->isMuted);
  EXPECT_FALSE(sm->backgroundMusic->isPlaying());
  // The fallback of -1 tells a value that was never saved from a saved 0.
  EXPECT_EQ(Prefs::GetInt("isMuted", -1), 1);
  sm->SetMute(false);
  EXPECT_TRUE(sm->backgroundMusic->isPlaying());
  EXPECT_EQ(Prefs::GetInt("isMuted", -1), 0);
}

TEST_F(SoundManagerTest, SavedMuteKeepsTheMusicOffAtCreation) {
  // Must be saved before Make, because the manager takes up the setting as it is created.
  Prefs::SetInt("isMuted", 1);
  SoundManager* sm = Make();
  RunFrames(2, kStep);
  EXPECT_TRUE(sm->isMuted);
  EXPECT_TRUE(audio.PlaysOf("music").empty());
}

TEST_F(SoundManagerTest, CoinCollectRestartsSpendDoesNot) {
  SoundManager* sm = Make();
  RunFrames(1, kStep);
  sm->PlayCollectCoinSound();
  sm->PlayCollectCoinSound();
  sm->PlaySpendCoinSound();
  // Ignored, because the first spend is still playing. A collect in the same position stops the
  // old voice and plays anew.
  sm->PlaySpendCoinSound();
  std::vector<PlayRecord> coins = audio.PlaysOf("coin");
  ASSERT_EQ(coins.size(), 3u);  // two collects, one spend
  EXPECT_FALSE(audio.IsPlaying(coins[0].voice));  // the first collect was stopped for the second
  EXPECT_TRUE(audio.IsPlaying(coins[1].voice));
}

TEST_F(SoundManagerTest, InstanceMakesABareManagerThatPlaysNothing) {
  // The world holds no manager yet, so this call makes one with no sources set. The play and mute
  // calls below must all cope with that.
  SoundManager* sm = SoundManager::Instance();
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(SoundManager::Instance(), sm);
  RunFrames(1, kStep);
  sm->PlayPickupSound();
  sm->PlayDropSound();
  sm->PlayCollectCoinSound();
  sm->PlaySpendCoinSound();
  sm->ToggleMute();
  EXPECT_TRUE(audio.plays().empty());
  // Belonging to the persistent scene is what lets the manager outlive scene loads.
  EXPECT_EQ(sm->gameObject().sceneId(), World::kPersistentScene);
}

}  // namespace
}  // namespace bistro
