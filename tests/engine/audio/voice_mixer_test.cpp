/*
 * Checks how the mixer turns started clips into output samples, and how voices move on, fade and
 * end. A test starts clips held in shared pointers, moves time with Mix, which fills a buffer, or
 * with Advance, which takes none, and reads the state back through the VoiceId that Start
 * returned. Ramp clips show which sample a frame was read from, since the value gives the index;
 * flat clips show levels, fades and lengths. Resampling, limiting and playing length run over
 * tables of cases.
 */
#include "engine/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "audio_test_util.h"

namespace bistro {
namespace {

using testing::FlatClip;
using testing::RampClip;

std::shared_ptr<const AudioClip> Shared(AudioClip clip) { return std::make_shared<const AudioClip>(std::move(clip)); }

std::vector<float> MixMono(VoiceMixer& mixer, int frames) {
  // The buffer starts at -9, a value no test expects, so a frame that Mix left unwritten would
  // show.
  std::vector<float> out(static_cast<size_t>(frames), -9.0f);
  mixer.Mix(out.data(), frames, 1);
  return out;
}

TEST(VoiceMixerTest, CopiesTheClipAtItsVolumeIntoEveryChannel) {
  VoiceMixer mixer;
  mixer.Start(Shared(RampClip("ramp", 8)), 0.5f, 1.0f, false);
  std::vector<float> out(8, -9.0f);
  mixer.Mix(out.data(), 4, 2);
  // Sample 1 of the ramp is 1/8, and at volume 0.5 it becomes 0.0625. The channels are
  // interleaved, so each value stands twice in a row.
  const std::vector<float> expected = {0, 0, 0.0625f, 0.0625f, 0.125f, 0.125f, 0.1875f, 0.1875f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

struct PitchCase {
  float pitch;
  int outputRate;
  std::vector<float> expected;  // of a 16-sample ramp, in sixteenths
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch << " at " << c.outputRate << " Hz"; }

class VoiceMixerPitchTest : public ::testing::TestWithParam<PitchCase> {};

// A frame moves the read position by pitch * 44100 / outputRate samples. At 22050 Hz and pitch 1
// that is 2, so the ramp reads 0, 2, 4, 6; at 88200 Hz it is 0.5, and every other frame falls
// halfway between two samples.
TEST_P(VoiceMixerPitchTest, ResamplesByPitchAndOutputRate) {
  const PitchCase& c = GetParam();
  VoiceMixer mixer(c.outputRate);
  mixer.Start(Shared(RampClip("ramp", 16)), 1.0f, c.pitch, false);
  auto out = MixMono(mixer, static_cast<int>(c.expected.size()));
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i] * 16, c.expected[i], 1e-4) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceMixerPitchTest,
                         ::testing::Values(PitchCase{1.0f, 44100, {0, 1, 2, 3}}, PitchCase{2.0f, 44100, {0, 2, 4, 6}},
                                           PitchCase{0.5f, 44100, {0, 0.5f, 1, 1.5f}},
                                           PitchCase{1.02f, 44100, {0, 1.02f, 2.04f, 3.06f}},
                                           PitchCase{1.0f, 22050, {0, 2, 4, 6}},
                                           PitchCase{1.0f, 88200, {0, 0.5f, 1, 1.5f}}));

TEST(VoiceMixerTest, AOneShotEndsAfterItsLastSampleAndFreesItsSlot) {
  VoiceMixer mixer;
  const VoiceId v = mixer.Start(Shared(RampClip("ramp", 8)), 1.0f, 2.0f, false);
  // Three frames at pitch 2 read samples 0, 2 and 4 and leave the position at 6, inside the 8
  // samples, so the voice still plays.
  auto first = MixMono(mixer, 3);
  EXPECT_TRUE(mixer.IsPlaying(v));
  auto rest = MixMono(mixer, 3);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.PlayingCount(), 0);
  EXPECT_FLOAT_EQ(rest[0], 0.75f);  // sample 6, the last one read at pitch 2
  EXPECT_FLOAT_EQ(rest[1], 0.0f);
  EXPECT_FLOAT_EQ(rest[2], 0.0f);
}

TEST(VoiceMixerTest, ALoopWrapsAndInterpolatesAcrossItsEnd) {
  VoiceMixer mixer;
  const VoiceId v = mixer.Start(Shared(RampClip("ramp", 4)), 1.0f, 0.5f, true);
  auto out = MixMono(mixer, 12);
  // The samples are 0, 0.25, 0.5 and 0.75, read in half steps. Position 3.5 lies between the last
  // sample and the first again, (0.75 + 0) / 2 = 0.375, and the next frame is back at 0, so the
  // pattern repeats after 8 frames.
  const std::vector<float> expected = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.375f, 0, 0.125f, 0.25f, 0.375f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Advance(3600.0);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Stop(v);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

// The cast drops any fraction of a frame, so one is added to cover the whole fade.
int FadeFrames() { return static_cast<int>(VoiceMixer::kFadeSeconds * AudioClip::kSampleRate) + 1; }

// The largest jump between neighbouring samples: a cut to or from a loud level shows as one.
float LargestJump(const std::vector<float>& s) {
  float jump = 0;
  for (size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
  return jump;
}

TEST(VoiceMixerTest, MuteFadesToSilenceButVoicesMoveOn) {
  VoiceMixer mixer;
  // The clip must outlast the four fade lengths mixed below, or the final 0.5 could not be heard.
  const VoiceId v = mixer.Start(Shared(FlatClip("flat", 0.1, 0.5f)), 1.0f, 1.0f, false);
  const int fade = FadeFrames();
  mixer.SetMuted(true);
  auto out = MixMono(mixer, 2 * fade);
  EXPECT_GT(out[0], 0.4f);  // a fade, not a cut
  EXPECT_LT(LargestJump(out), 0.01f);
  for (int i = fade; i < 2 * fade; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
  // Position counts seconds within the clip. At pitch 1 it equals the time mixed, muted or not.
  EXPECT_NEAR(mixer.Position(v), 2.0 * fade / AudioClip::kSampleRate, 1e-9);

  mixer.SetMuted(false);
  out = MixMono(mixer, 2 * fade);
  EXPECT_LT(out[0], 0.01f);
  EXPECT_LT(LargestJump(out), 0.01f);
  EXPECT_FLOAT_EQ(out.back(), 0.5f);
}

TEST(VoiceMixerTest, AStoppedVoiceFadesOutInsteadOfCutting) {
  VoiceMixer mixer;
  const VoiceId v = mixer.Start(Shared(FlatClip("flat", 0.5, 0.8f)), 1.0f, 1.0f, false);
  MixMono(mixer, 10);
  mixer.Stop(v);
  // The id is dead and the count drops as soon as Stop returns, although the tail of the sound is
  // still to be mixed.
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.PlayingCount(), 0);
  // Starting the list with the level before the stop lets LargestJump also measure the step into
  // the first faded sample.
  std::vector<float> out = {0.8f};  // the last sample before the stop
  for (float s : MixMono(mixer, 2 * FadeFrames())) out.push_back(s);
  EXPECT_LT(LargestJump(out), 0.01f);
  EXPECT_EQ(out.back(), 0.0f);

  // Voices that give way to new ones fade the same way.
  VoiceMixer full;
  for (int i = 0; i < VoiceMixer::kMaxVoices; ++i) full.Start(Shared(FlatClip("one", 1.0, 0.02f)), 1.0f, 1.0f, false);
  float before = MixMono(full, 1)[0];
  // The new clips are silent, so a change in the sum can come only from the four voices pushed
  // out. Cutting them at once would take 4 * 0.02 = 0.08 off, far more than the 0.01 allowed.
  for (int i = 0; i < 4; ++i) full.Start(Shared(FlatClip("new", 1.0, 0.0f)), 1.0f, 1.0f, false);
  const float after = MixMono(full, 1)[0];
  EXPECT_NEAR(after, before, 0.01f);
}

TEST(VoiceMixerTest, LoudVoicesTogetherAreLimitedBelowFullScale) {
  VoiceMixer mixer;
  mixer.Start(Shared(FlatClip("a", 0.01, 0.8f)), 1.0f, 1.0f, false);
  mixer.Start(Shared(FlatClip("b", 0.01, 0.8f)), 1.0f, 1.0f, false);
  mixer.Start(Shared(FlatClip("c", 0.01, -0.1f)), 1.0f, 1.0f, false);
  // The sum is 0.8 + 0.8 - 0.1 = 1.5, which must come out just under 1.
  const float out = MixMono(mixer, 1)[0];
  EXPECT_GT(out, 0.99f);
  EXPECT_LT(out, 1.0f);
}

struct LimitCase {
  float in;
  float out;  // NaN: only bounded and smaller than the input
};
class VoiceMixerLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(VoiceMixerLimitTest, PassesQuietSumsAndBendsLoudOnesSmoothly) {
  const LimitCase c = GetParam();
  const float out = VoiceMixer::Limit(c.in);
  // NaN equals nothing, itself included, so the marker has to be tested with isnan. Cases that
  // carry it skip the exact comparison and go through the bounds below only.
  if (!std::isnan(c.out)) {
    EXPECT_FLOAT_EQ(out, c.out);
  }
  EXPECT_LT(std::abs(out), 1.0f);
  // Equality is allowed because quiet values, up to 0.75 in the cases, come back unchanged.
  EXPECT_LE(std::abs(out), std::abs(c.in));
  // No corner anywhere: a small step in gives at most as small a step out.
  EXPECT_LE(std::abs(VoiceMixer::Limit(c.in + 1e-3f) - out), 1.0001e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceMixerLimitTest,
                         ::testing::Values(LimitCase{0, 0}, LimitCase{0.5f, 0.5f}, LimitCase{-0.75f, -0.75f},
                                           LimitCase{0.76f, NAN}, LimitCase{-1.2f, NAN}, LimitCase{32.0f, NAN}));

TEST(VoiceMixerTest, VolumeAndPitchChangeWhilePlaying) {
  VoiceMixer mixer;
  const VoiceId v = mixer.Start(Shared(RampClip("ramp", 16)), 1.0f, 1.0f, false);
  // Two frames at pitch 1 leave the position at sample 2. The changes keep that position and apply
  // from the next frame: sample 2 at half volume, then sample 4 because the step is now 2.
  MixMono(mixer, 2);
  mixer.SetVolume(v, 0.5f);
  mixer.SetPitch(v, 2.0f);
  auto out = MixMono(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 2 / 16);
  EXPECT_FLOAT_EQ(out[1], 0.5f * 4 / 16);
}

struct LengthCase {
  float pitch;
  double seconds;  // a 0.5 s clip lasts 0.5 / pitch
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class VoiceMixerLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(VoiceMixerLengthTest, AdvancePlaysForTheClipLengthOverPitch) {
  VoiceMixer mixer;
  const VoiceId v = mixer.Start(Shared(FlatClip("half", 0.5)), 1.0f, GetParam().pitch, false);
  // The two calls stop 0.01 s before the expected end and 0.01 s after it. At pitch 2 the first
  // reaches 0.24 s, which is 0.48 s into the clip, as Position counts clip time and not elapsed
  // time.
  mixer.Advance(GetParam().seconds - 0.01);
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_NEAR(mixer.Position(v), (GetParam().seconds - 0.01) * GetParam().pitch, 1e-6);
  mixer.Advance(0.02);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceMixerLengthTest,
                         ::testing::Values(LengthCase{1.0f, 0.5}, LengthCase{2.0f, 0.25}, LengthCase{0.5f, 1.0},
                                           LengthCase{1.1f, 0.5 / 1.1}));

TEST(VoiceMixerTest, AFullTableGivesWayToTheOneShotNearestItsEnd) {
  VoiceMixer mixer;
  std::vector<VoiceId> voices;
  for (int i = 0; i < VoiceMixer::kMaxVoices; ++i) {
    voices.push_back(mixer.Start(Shared(FlatClip("one", 1.0)), 1.0f, 1.0f, false));
    mixer.Advance(0.01);  // the first started is the furthest along
  }
  const VoiceId newest = mixer.Start(Shared(FlatClip("two", 1.0)), 1.0f, 1.0f, false);
  EXPECT_NE(newest, kNoVoice);
  EXPECT_FALSE(mixer.IsPlaying(voices.front()));
  EXPECT_TRUE(mixer.IsPlaying(voices[1]));
  // The voice that gave way no longer counts, so the total stays at the limit.
  EXPECT_EQ(mixer.PlayingCount(), VoiceMixer::kMaxVoices);

  VoiceMixer loops;
  for (int i = 0; i < VoiceMixer::kMaxVoices; ++i) loops.Start(Shared(FlatClip("loop", 1.0)), 1.0f, 1.0f, true);
  // With nothing but loops in the table there is no one-shot to give way, so Start refuses the new
  // clip and returns kNoVoice.
  EXPECT_EQ(loops.Start(Shared(FlatClip("one", 1.0)), 1.0f, 1.0f, false), kNoVoice);
}

TEST(VoiceMixerTest, IdsAreNotReusedAndStaleIdsDoNothing) {
  VoiceMixer mixer;
  auto clip = Shared(FlatClip("c", 1.0));
  const VoiceId a = mixer.Start(clip, 1.0f, 1.0f, false);
  mixer.Stop(a);
  const VoiceId b = mixer.Start(clip, 1.0f, 1.0f, false);
  EXPECT_NE(a, b);
  EXPECT_FALSE(mixer.IsPlaying(a));
  // The first id is used again after the second voice has started. Neither it nor kNoVoice may
  // reach the voice that is playing now.
  mixer.Stop(a);
  mixer.SetVolume(a, 0);
  mixer.Stop(kNoVoice);
  EXPECT_TRUE(mixer.IsPlaying(b));
  // A null clip and one without samples are refused with kNoVoice.
  EXPECT_EQ(mixer.Start(nullptr, 1, 1, false), kNoVoice);
  EXPECT_EQ(mixer.Start(Shared(AudioClip{"empty", {}}), 1, 1, false), kNoVoice);
}

TEST(VoiceMixerTest, ReapLetsGoOfFinishedClipsOnly) {
  VoiceMixer mixer;
  auto done = Shared(FlatClip("done", 0.1));
  auto going = Shared(FlatClip("going", 1.0));
  mixer.Start(done, 1, 1, false);
  mixer.Start(going, 1, 1, false);
  mixer.Advance(0.5);
  mixer.Reap();
  // A count of 1 is the test's own pointer; 2 means that the mixer holds the clip as well. After
  // 0.5 s the 0.1 s clip is over and the 1 s clip is not.
  EXPECT_EQ(done.use_count(), 1);
  EXPECT_EQ(going.use_count(), 2);

  // Handed out instead, for the caller to free outside its lock.
  mixer.Advance(1.0);
  VoiceMixer::ClipSlots released;
  mixer.Reap(&released);
  // The second reference has moved from the mixer into `released`, so the count stays at 2 until
  // the slots are cleared.
  EXPECT_EQ(going.use_count(), 2);
  EXPECT_EQ(std::count(released.begin(), released.end(), going), 1);
  released = {};
  EXPECT_EQ(going.use_count(), 1);
}

TEST(VoiceMixerTest, ClampsVolumeAndPitch) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(VoiceMixer::ClampVolume(nan), 0.0f);
  EXPECT_EQ(VoiceMixer::ClampVolume(-1), 0.0f);
  EXPECT_EQ(VoiceMixer::ClampVolume(2), 1.0f);
  EXPECT_EQ(VoiceMixer::ClampVolume(0.3f), 0.3f);
  // A pitch that is not finite falls back to normal speed, while a finite one out of range goes to
  // the nearer limit. For volume, NaN means silence.
  EXPECT_EQ(VoiceMixer::ClampPitch(nan), 1.0f);
  EXPECT_EQ(VoiceMixer::ClampPitch(inf), 1.0f);
  EXPECT_EQ(VoiceMixer::ClampPitch(0), VoiceMixer::kMinPitch);
  EXPECT_EQ(VoiceMixer::ClampPitch(-2), VoiceMixer::kMinPitch);
  EXPECT_EQ(VoiceMixer::ClampPitch(100), VoiceMixer::kMaxPitch);
  EXPECT_EQ(VoiceMixer::ClampPitch(1.04f), 1.04f);
}

}  // namespace
}  // namespace bistro
