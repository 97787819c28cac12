/*
 * Drives the service directly, with no world or AudioSource: each test starts voices, moves them
 * on with Update and compares the play record with the state of the voices. Two clocks are
 * involved. The record takes its time stamp from Time::timeAsDouble, while voices move by the
 * seconds passed to Update, so a test can set either one without the other.
 */
#include "engine/audio/null_audio_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio_test_util.h"
#include "engine/core/time.h"

namespace bistro {
namespace {

using testing::FlatClip;

class NullAudioServiceTest : public ::testing::Test {
 protected:
  // Time is global, so a clock set by one test would otherwise carry over into the next.
  void SetUp() override { Time::Reset(); }
  std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<const AudioClip>(FlatClip(name, seconds));
  }
  NullAudioService audio;
};

// The record holds the values after clamping: volume 3 becomes 1 and pitch 0 becomes the lowest
// pitch. Master mute is noted separately as it stood when the play began, so the muted play still
// shows its full volume.
TEST_F(NullAudioServiceTest, RecordsEveryPlayAsUsed) {
  auto chime = Clip("chime", 0.2);
  Time::timeAsDouble = 3.5;
  const VoiceId a = audio.Play(chime, 0.8f, 1.0f, false);
  Time::timeAsDouble = 4.0;
  audio.SetMasterMute(true);
  const VoiceId b = audio.Play(Clip("music", 2.0), 3.0f, 0.0f, true);  // volume and pitch clamped

  ASSERT_EQ(audio.plays().size(), 2u);
  const PlayRecord& first = audio.plays()[0];
  EXPECT_EQ(first.clip, "chime");
  EXPECT_FLOAT_EQ(first.volume, 0.8f);
  EXPECT_FLOAT_EQ(first.pitch, 1.0f);
  EXPECT_FALSE(first.loop);
  EXPECT_DOUBLE_EQ(first.time, 3.5);
  EXPECT_FALSE(first.muted);
  EXPECT_EQ(first.voice, a);
  const PlayRecord& second = audio.plays()[1];
  EXPECT_EQ(second.clip, "music");
  EXPECT_FLOAT_EQ(second.volume, 1.0f);
  EXPECT_FLOAT_EQ(second.pitch, VoiceMixer::kMinPitch);
  EXPECT_TRUE(second.loop);
  EXPECT_TRUE(second.muted);
  EXPECT_EQ(second.voice, b);

  EXPECT_EQ(audio.PlaysOf("chime").size(), 1u);
  // `first` and `second` refer to entries of the record and must not be read after this.
  audio.ClearRecord();
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_TRUE(audio.IsPlaying(a));  // clearing the record stops nothing
}

// A missing clip and a clip without samples are treated alike: no voice, and no entry that a test
// could mistake for a sound.
TEST_F(NullAudioServiceTest, NothingIsRecordedForAMissingOrEmptyClip) {
  EXPECT_EQ(audio.Play(nullptr, 1, 1, false), kNoVoice);
  EXPECT_EQ(audio.Play(std::make_shared<const AudioClip>(AudioClip{"empty", {}}), 1, 1, false), kNoVoice);
  EXPECT_TRUE(audio.plays().empty());
}

// The updates add up to 0.09, 0.11, 0.31 and 0.61 s. They fall just before and after the end of
// the fast voice at 0.1 s, then just after the ends at 0.3 s and 0.6 s. All voices share the same
// clip length, so only pitch sets them apart.
TEST_F(NullAudioServiceTest, AVoicePlaysForItsLengthOverPitchInUpdateTime) {
  const VoiceId slow = audio.Play(Clip("c", 0.3), 1, 0.5f, false);    // 0.6 s
  const VoiceId normal = audio.Play(Clip("c", 0.3), 1, 1.0f, false);  // 0.3 s
  const VoiceId fast = audio.Play(Clip("c", 0.3), 1, 3.0f, false);    // 0.1 s
  audio.Update(0.09f);
  EXPECT_TRUE(audio.IsPlaying(fast));
  audio.Update(0.02f);
  EXPECT_FALSE(audio.IsPlaying(fast));
  EXPECT_TRUE(audio.IsPlaying(normal));
  audio.Update(0.2f);
  EXPECT_FALSE(audio.IsPlaying(normal));
  EXPECT_TRUE(audio.IsPlaying(slow));
  audio.Update(0.3f);
  EXPECT_FALSE(audio.IsPlaying(slow));
  EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(NullAudioServiceTest, LoopsUntilStopped) {
  const VoiceId loop = audio.Play(Clip("music", 0.5), 1, 1, true);
  const VoiceId once = audio.Play(Clip("chime", 0.5), 1, 1, false);
  for (int i = 0; i < 80; ++i) audio.Update(1.0f / 30);  // 2.67 s
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_FALSE(audio.IsPlaying(once));
  // The position wraps at the clip length: 2.667 s less five turns of 0.5 s leaves 0.167 s. The
  // tolerance leaves room for rounding over 80 float steps.
  EXPECT_NEAR(audio.Position(loop), 2.0 / 3 - 0.5, 1e-3);  // five turns and a third
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));

  // A fresh pair, one looping and one not, since StopAll has to end both kinds.
  const VoiceId a = audio.Play(Clip("music", 0.5), 1, 1, true);
  const VoiceId b = audio.Play(Clip("chime", 0.5), 1, 1, false);
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
}

// Mute silences the output but not the clock: half a second later the voice is half a second
// further on, so unmuting picks up the music where it would have been.
TEST_F(NullAudioServiceTest, MasterMuteKeepsVoicesGoing) {
  const VoiceId v = audio.Play(Clip("music", 1.0), 1, 1, true);
  audio.SetMasterMute(true);
  EXPECT_TRUE(audio.masterMute());
  audio.Update(0.5f);
  EXPECT_TRUE(audio.IsPlaying(v));
  EXPECT_NEAR(audio.Position(v), 0.5, 1e-6);
  audio.SetMasterMute(false);
  EXPECT_FALSE(audio.masterMute());
}

}  // namespace
}  // namespace bistro
