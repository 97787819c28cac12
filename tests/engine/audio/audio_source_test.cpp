/*
 * Drives AudioSource components against a NullAudioService, whose record of plays and voices the
 * tests read back. The fixture installs that service and a library of three short clips for the
 * whole process, Source makes a speaker in the world, and RunFrames moves the world and the voices
 * on together. Play, PlayOneShot and Stop act during the call, while a change to volume, pitch or
 * mute reaches voices already playing with the next frame.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_service.h"
#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "world_fixture.h"

namespace bistro {
namespace {

using testing::FlatClip;

// Plays its object's source when its first frame begins, as game code does.
class PlayInStart final : public Component {
  BISTRO_COMPONENT(PlayInStart)

 public:
  template <class V>
  void Fields(V&) {}
  void Start() override { GetComponent<AudioSource>()->Play(); }
};
BISTRO_COMPONENT_IMPL(PlayInStart)

class AudioSourceTest : public testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The lengths are in seconds and the frame counts in the tests depend on them. At 30 frames a
    // second, pickup lasts 6 frames, chime 7.5 and music 30.
    clips.Add(FlatClip("pickup", 0.2));
    clips.Add(FlatClip("chime", 0.25));
    clips.Add(FlatClip("music", 1.0));
    Audio::Use(&audio);
    Audio::UseClips(&clips);
  }
  void TearDown() override {
    // The world goes first, while the service is still installed, because sources stop their
    // voices as they are destroyed. The null calls then put the defaults back, so the process is
    // not left pointing at members of a fixture that is about to go.
    WorldFixture::TearDown();
    Audio::Use(nullptr);
    Audio::UseClips(nullptr);
  }

  // The clip is set after AddComponent returns. playOnAwake is on by default, but at that moment
  // the source has no clip name, so nothing plays and the tests can count plays from zero.
  AudioSource* Source(const std::string& clip, bool loop = false) {
    AudioSource* s = world->CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }

  NullAudioService audio;
  // Holds just the clips added in SetUp, which the unknown-clip test relies on when it expects
  // exactly three known names in the warning.
  ClipLibrary clips{false};
};

TEST_F(AudioSourceTest, ASourcePlayedWithRisingPitchRecordsEachPitch) {
  AudioSource* s = Source("pickup");
  for (int i = 0; i < 3; ++i) {
    s->pitch = 1.0f + 0.02f * i;
    s->Play();
    // Five frames are less than the clip's length even at the highest pitch: 6 / 1.04 is about 5.8
    // frames. Each Play after the first therefore cuts in on a sound that is still going.
    RunFrames(5);
  }
  const auto plays = audio.PlaysOf("pickup");
  ASSERT_EQ(plays.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(plays[i].pitch, 1.0f + 0.02f * i);
    EXPECT_FLOAT_EQ(plays[i].volume, 1.0f);
    EXPECT_FALSE(plays[i].loop);
  }
  EXPECT_NEAR(plays[1].time - plays[0].time, 5 * kStep, 1e-5);
  EXPECT_NEAR(plays[2].time - plays[1].time, 5 * kStep, 1e-5);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClip) {
  AudioSource* s = Source("music");
  s->Play();
  RunFrames(3);
  s->Play();
  // A restart does not rewind the old voice. It ends that voice and starts a new one, so the
  // record grows to two while one voice sounds.
  EXPECT_EQ(audio.plays().size(), 2u);
  EXPECT_FALSE(audio.IsPlaying(audio.plays()[0].voice));
  EXPECT_EQ(audio.PlayingCount(), 1);
  EXPECT_EQ(audio.Position(audio.plays()[1].voice), 0.0);
}

struct LengthCase {
  float pitch;
  int framesToEnd;  // a 0.25 s clip at 30 frames a second lasts 0.25 / pitch
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class AudioSourceLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioSourceLengthTest, IsPlayingEndsAfterTheClipLengthOverPitch) {
  AudioSource* s = Source("chime");
  s->pitch = GetParam().pitch;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // framesToEnd is the length in frames rounded up, since a voice ends in the frame that carries
  // it past the clip's end. At pitch 0.8 that is 0.25 / 0.8 * 30 = 9.375 frames, so the source
  // still plays after 9 frames and has stopped after 10.
  RunFrames(GetParam().framesToEnd - 1);
  EXPECT_TRUE(s->isPlaying());
  RunFrames(1);
  EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceLengthTest,
                         ::testing::Values(LengthCase{1.0f, 8},     // 7.5 frames
                                           LengthCase{2.0f, 4},     // 3.75
                                           LengthCase{0.8f, 10},    // 9.4
                                           LengthCase{1.04f, 8}));  // 7.2

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
  AudioSource* s = Source("chime", true);
  s->Play();
  RunSeconds(2);
  EXPECT_TRUE(s->isPlaying());
  // Two seconds are eight lengths of the chime, yet there is one record: a loop goes round within
  // the same voice and is not played anew.
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_TRUE(audio.plays()[0].loop);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.PlayingCount(), 0);
  s->Stop();  // stopping twice is harmless
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsACopyOfATemplate) {
  GameObject* prefab = world->CreateTemplate("Jukebox");
  auto* t = prefab->AddComponent<AudioSource>();
  t->clip = "music";
  t->loop = true;
  t->volume = 0.4f;
  t->pitch = 0.9f;
  EXPECT_TRUE(audio.plays().empty());  // a template never plays

  auto* copy = world->Instantiate(*t);
  ASSERT_NE(copy, nullptr);
  // The copy has the template's field values by the time it starts to play, so the single record
  // already carries the right clip, volume, pitch and loop.
  EXPECT_TRUE(copy->isPlaying());
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.plays()[0].clip, "music");
  EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(audio.plays()[0].pitch, 0.9f);
  EXPECT_TRUE(audio.plays()[0].loop);

  t->playOnAwake = false;
  world->Instantiate(*t);
  EXPECT_EQ(audio.plays().size(), 1u);
}

struct StopCase {
  // Also becomes part of the test's name through the function at the end of the suite, so it must
  // be unique and free of spaces and punctuation.
  const char* name;
  std::function<void(World&, AudioSource&)> act;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class AudioSourceStopTest : public AudioSourceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioSourceStopTest, LeavingTheSceneStopsTheVoice) {
  AudioSource* s = Source("music", true);
  s->Play();
  s->PlayOneShot("chime");
  ASSERT_EQ(audio.PlayingCount(), 2);
  GetParam().act(*world, *s);
  // The frame gives an act that does not take effect at once time to do so. It is far too short
  // for the 7.5-frame chime to end by itself, so a count of zero means that both the loop and the
  // one-shot were stopped.
  RunFrames(1);
  EXPECT_EQ(audio.PlayingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceStopTest,
    ::testing::Values(StopCase{"DisableComponent", [](World&, AudioSource& s) { s.SetEnabled(false); }},
                      StopCase{"DeactivateObject", [](World&, AudioSource& s) { s.gameObject().SetActive(false); }},
                      StopCase{"DestroyObject", [](World& w, AudioSource& s) { w.Destroy(&s.gameObject()); }},
                      StopCase{"DestroyComponent", [](World& w, AudioSource& s) { w.Destroy(&s); }},
                      StopCase{"DestroyImmediate",
                               [](World& w, AudioSource& s) { w.DestroyImmediate(&s.gameObject()); }},
                      StopCase{"DeactivateParent",
                               [](World& w, AudioSource& s) {
                                 // The speaker's own active flag is not touched here. The source
                                 // has to fall silent because an object above it became inactive.
                                 GameObject* parent = w.CreateGameObject("Room");
                                 s.transform().SetParent(&parent->transform());
                                 parent->SetActive(false);
                               }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioSourceTest, ReenablingPlaysAgainOnlyWithPlayOnAwake) {
  AudioSource* s = Source("music", true);
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  // The single record comes from the reactivation, as the source was never told to play. Its clip
  // is set by now, unlike when the component was added.
  EXPECT_EQ(audio.plays().size(), 1u);  // playOnAwake is on by default
  EXPECT_TRUE(s->isPlaying());
  s->playOnAwake = false;
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  EXPECT_EQ(audio.plays().size(), 1u);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AnUnknownClipWarnsOnceAndPlaysNothing) {
  AudioSource* s = Source("kazoo");
  LogCapture log;
  s->Play();
  s->Play();
  s->PlayOneShot("kazoo");
  // Three calls through two different methods give one warning, so a sound that is asked for again
  // and again does not flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains("Audio: no clip named 'kazoo' (known: chime, music, pickup); nothing plays"));
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AnEmptyClipPlaysNothingQuietly) {
  AudioSource* s = Source("");
  LogCapture log;
  s->Play();
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClip) {
  AudioSource* s = Source("music", true);
  s->volume = 0.8f;
  s->pitch = 1.2f;
  s->Play();
  s->PlayOneShot("chime", 0.5f);
  // A one-shot replaces nothing, not even another one-shot of the same clip, so three voices sound
  // together until Stop ends them all.
  s->PlayOneShot("chime", 0.5f);
  ASSERT_EQ(audio.plays().size(), 3u);
  EXPECT_TRUE(audio.IsPlaying(audio.plays()[0].voice));
  EXPECT_EQ(audio.PlayingCount(), 3);
  const PlayRecord& shot = audio.plays()[1];
  EXPECT_EQ(shot.clip, "chime");
  // The one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4. The pitch is the
  // source's as it stands.
  EXPECT_FLOAT_EQ(shot.volume, 0.4f);
  EXPECT_FLOAT_EQ(shot.pitch, 1.2f);
  EXPECT_FALSE(shot.loop);
  s->Stop();
  EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsToo) {
  // With no main clip, the one-shot is the only voice that isPlaying could be reporting.
  AudioSource* s = Source("");
  s->PlayOneShot("chime");
  EXPECT_TRUE(s->isPlaying());
  RunFrames(8);  // 0.27 s
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MuteVolumeAndPitchApplyToPlayingVoices) {
  AudioSource* s = Source("music", true);
  s->mute = true;
  s->Play();
  const VoiceId v = audio.plays()[0].voice;
  // Mute starts the voice at volume 0 instead of holding it back, so the sound keeps its place and
  // can be heard as soon as mute is lifted.
  EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.0f);
  EXPECT_TRUE(s->isPlaying());  // muted, but playing
  s->mute = false;
  s->volume = 0.6f;
  s->pitch = 1.5f;
  // The three fields are plain values, and setting them tells the service nothing. The source
  // passes them on to its voices during the frame.
  RunFrames(1);
  EXPECT_FLOAT_EQ(audio.Volume(v), 0.6f);
  EXPECT_FLOAT_EQ(audio.Pitch(v), 1.5f);
  s->mute = true;
  RunFrames(1);
  EXPECT_FLOAT_EQ(audio.Volume(v), 0.0f);
}

TEST_F(AudioSourceTest, PlayingADisabledSourceWarnsAndPlaysNothing) {
  AudioSource* s = Source("chime");
  s->SetEnabled(false);
  LogCapture log;
  s->Play();
  s->PlayOneShot("chime");
  EXPECT_TRUE(audio.plays().empty());
  // This warning comes with each ignored call, unlike the one for an unknown clip, which comes
  // once.
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);
  EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': Play ignored, the source is disabled or its object inactive"));
}

TEST_F(AudioSourceTest, AnOutOfRangePitchIsClampedWithOneWarning) {
  AudioSource* s = Source("chime");
  s->pitch = -1;
  LogCapture log;
  s->Play();
  s->Play();
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_FLOAT_EQ(audio.plays()[1].pitch, VoiceMixer::kMinPitch);
  // NaN compares false with any bound, so a clamp made of comparisons alone can let it through. It
  // ends up at the normal pitch of 1 and not at the minimum.
  s->pitch = std::nanf("");
  s->Play();
  EXPECT_FLOAT_EQ(audio.plays()[2].pitch, 1.0f);
}

TEST_F(AudioSourceTest, TheServiceAdvancesOncePerFrameOfRealTime) {
  AudioSource* s = Source("music", true);
  s->Play();
  // The test does not set this back. The end of the world returns timeScale to 1 for the tests
  // that follow.
  Time::timeScale = 0;  // a paused game still sounds
  RunFrames(6);
  EXPECT_NEAR(audio.Position(audio.plays()[0].voice), 6 * kStep, 1e-5);
}

TEST_F(AudioSourceTest, ASoundPlayedDuringAFrameStartsMovingInTheNext) {
  AudioSource* s = Source("music", true);
  s->playOnAwake = false;
  s->gameObject().AddComponent<PlayInStart>();
  RunFrames(1);
  ASSERT_EQ(audio.plays().size(), 1u);
  const VoiceId v = audio.plays()[0].voice;
  // Start plays the sound within the first frame, and the voice is not moved on by that same
  // frame. Otherwise it would run one step ahead of the game time since it was played.
  EXPECT_EQ(audio.Position(v), 0.0);
  RunFrames(2);
  EXPECT_NEAR(audio.Position(v), 2 * kStep, 1e-6);  // exactly the game time since it was played
  EXPECT_NEAR(audio.Position(v), Time::timeAsDouble - audio.plays()[0].time, 1e-6);
}

TEST(AudioTest, TheDefaultServiceIsANullService) {
  Audio::Use(nullptr);
  EXPECT_NE(dynamic_cast<NullAudioService*>(&Audio::Current()), nullptr);
  NullAudioService mine;
  Audio::Use(&mine);
  EXPECT_EQ(&Audio::Current(), &mine);
  // The service is used through a pointer to this local, so it has to be taken out before the
  // function returns.
  Audio::Use(nullptr);
  EXPECT_NE(&Audio::Current(), &mine);
  // No fixture is used here, so this is the default library, not the one with three test clips.
  EXPECT_TRUE(Audio::Clips().Contains("background"));
}

}  // namespace
}  // namespace bistro
