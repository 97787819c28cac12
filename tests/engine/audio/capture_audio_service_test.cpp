/*
 * Plays flat clips into the capture service, steps it with Update and compares the collected
 * samples with the time that has passed at 44100 samples a second. Voices are followed by the id
 * Play returns, apart from how many samples are kept.
 */
#include "engine/audio/capture_audio_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "audio_test_util.h"

namespace bistro {
namespace {

TEST(CaptureAudioServiceTest, RendersEachFramesTimeCarryingTheFractions) {
  CaptureAudioService capture;
  capture.Play(std::make_shared<const AudioClip>(testing::FlatClip("flat", 1.0, 0.25f)), 1.0f, 1.0f, false);
  // 1/60 s is 735 samples exactly; 1/7 s is 6300; 0.001 s is 44.1, so ten of them make 441.
  capture.Update(1.0f / 60);
  EXPECT_EQ(capture.samples().size(), 735u);
  for (int i = 0; i < 10; ++i) capture.Update(0.001f);
  EXPECT_NEAR(static_cast<double>(capture.samples().size()), 735 + 441, 1);
  EXPECT_FLOAT_EQ(capture.samples().front(), 0.25f);
  // Negative and NaN steps must add no samples.
  capture.Update(-1);
  capture.Update(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(static_cast<double>(capture.samples().size()), 735 + 441, 1);
}

TEST(CaptureAudioServiceTest, KeepsAtMostItsLimitButVoicesKeepTime) {
  CaptureAudioService capture(0.1);
  const VoiceId v =
      capture.Play(std::make_shared<const AudioClip>(testing::FlatClip("flat", 0.3, 0.25f)), 1.0f, 2.0f, false);
  EXPECT_FLOAT_EQ(capture.Pitch(v), 2.0f);
  capture.Update(0.1f);
  // At pitch 2 the first 0.1 s uses 0.2 s of the 0.3 s clip.
  EXPECT_TRUE(capture.IsPlaying(v));
  capture.Update(0.1f);
  EXPECT_EQ(capture.samples().size(), 4410u);
  EXPECT_FALSE(capture.IsPlaying(v));  // 0.3 s at pitch 2 is over after 0.15 s
  EXPECT_EQ(capture.PlayingCount(), 0);
}

}  // namespace
}  // namespace bistro
