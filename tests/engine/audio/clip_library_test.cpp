/*
 * Measures the samples of the synthesized built-in clips (peak, energy, steps and sign changes),
 * then checks the library's rules for finding, adding and replacing clips by name. The tests on
 * sound share one library of built-ins made at first use. Tests that add clips or count warnings
 * make their own library without built-ins, so the known names and the once-per-name warnings
 * start from nothing.
 */
#include "engine/audio/clip_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio_test_util.h"
#include "engine/core/log.h"

namespace bistro {
namespace {

// Built on the first call and kept for the rest of the run, so the clips are not synthesized again
// for each test.
const ClipLibrary& BuiltIns() {
  static const ClipLibrary library;
  return library;
}

// Largest distance from zero on either side; 0 for an empty clip.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Sign changes per second over [from, to) seconds: a rough pitch.
double CrossingRate(const AudioClip& clip, double from, double to) {
  const auto a = static_cast<size_t>(from * AudioClip::kSampleRate);
  // Capped at the end of the clip, so a range that runs past it reads no samples beyond the last.
  const auto b = std::min(clip.samples.size(), static_cast<size_t>(to * AudioClip::kSampleRate));
  int crossings = 0;
  // Starts at a + 1 so that the pair never reaches back before the range. Zero counts as positive.
  // A plain tone changes sign twice per cycle, so 440 Hz gives about 880; the tests compare only
  // ratios of these rates.
  for (size_t i = a + 1; i < b; ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return crossings / (to - from);
}

TEST(ClipLibraryTest, HasEveryGameSound) {
  const std::vector<std::string> expected = {"pickup",         "drop",   "coin_collect", "spend_coin", "unlock",
                                             "level_complete", "button", "error",        "background"};
  // Compares whole lists, so the order counts too, and a new built-in clip has to be added to the
  // list above.
  EXPECT_EQ(ClipLibrary::BuiltInNames(), expected);
  for (const std::string& name : expected) {
    auto clip = BuiltIns().Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
  }
}

TEST(ClipLibraryTest, BuiltInClipsAreAudibleFiniteAndWithinRange) {
  for (const std::string& name : ClipLibrary::BuiltInNames()) {
    SCOPED_TRACE(name);
    auto clip = BuiltIns().Find(name);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->samples.empty());
    double energy = 0;
    for (float s : clip->samples) {
      // ASSERT rather than EXPECT, so that a broken clip fails at its first bad sample and not
      // thousands of times.
      ASSERT_TRUE(std::isfinite(s));
      ASSERT_LE(std::fabs(s), 1.0f);
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(Peak(clip->samples), 0.3f);
    // Root mean square level. One full-scale sample among 10000 gives 0.01 and fails here,
    // although it would pass the peak check.
    EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.02);  // not a lone click in silence
  }
}

TEST(ClipLibraryTest, EffectsAreShortAndStartAndEndInSilence) {
  for (const std::string& name : ClipLibrary::BuiltInNames()) {
    // The music loops, so it need not begin and end near zero; how its ends meet is tested
    // separately.
    if (name == "background") continue;
    SCOPED_TRACE(name);
    auto clip = BuiltIns().Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(clip->length(), 2.5);
    // A sound that starts or stops away from zero clicks.
    EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
  }
}

TEST(ClipLibraryTest, BackgroundLoopJoinsSmoothly) {
  auto clip = BuiltIns().Find("background");
  ASSERT_NE(clip, nullptr);
  EXPECT_GE(clip->length(), 4.0);
  EXPECT_LE(clip->length(), 8.0);
  const auto& s = clip->samples;
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  // A loop plays the first sample straight after the last, so this is the step heard at each turn.
  const float joinStep = std::fabs(s.front() - s.back());
  // Going round the loop is no rougher than any step inside the tune.
  EXPECT_LT(joinStep, 0.02f);
  EXPECT_LE(joinStep, largestStep);
  EXPECT_LT(Peak(s), 0.6f) << "music sits under the effects";
}

// Compares the rate of sign changes in an early and a late window of 40 ms each, with a margin of
// a fifth. If the early rate were 1000 per second, pickup would need more than 1200 later and drop
// less than 833.
TEST(ClipLibraryTest, PickupRisesAndDropFalls) {
  auto pickup = BuiltIns().Find("pickup");
  auto drop = BuiltIns().Find("drop");
  ASSERT_NE(pickup, nullptr);
  ASSERT_NE(drop, nullptr);
  EXPECT_GT(CrossingRate(*pickup, 0.06, 0.1), CrossingRate(*pickup, 0.0, 0.04) * 1.2);
  EXPECT_LT(CrossingRate(*drop, 0.07, 0.11), CrossingRate(*drop, 0.0, 0.04) / 1.2);
}

// The samples must match exactly, so synthesis may not depend on chance or on what was made
// before. For an unknown name Synthesize gives a named clip without samples, where Find gives
// null.
TEST(ClipLibraryTest, SynthesisIsRepeatable) {
  EXPECT_EQ(ClipLibrary::Synthesize("coin_collect").samples, BuiltIns().Find("coin_collect")->samples);
  AudioClip none = ClipLibrary::Synthesize("trumpet");
  EXPECT_EQ(none.name, "trumpet");
  EXPECT_TRUE(none.samples.empty());
}

// The second search for the same name is silent, but another missing name gets a warning of its
// own.
TEST(ClipLibraryTest, UnknownNameGivesNullAndWarnsOncePerName) {
  ClipLibrary library(false);
  library.Add(testing::RampClip("tick", 8));
  LogCapture log;
  EXPECT_EQ(library.Find("kazoo"), nullptr);
  EXPECT_EQ(library.Find("kazoo"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains("Audio: no clip named 'kazoo' (known: tick); nothing plays"));
  EXPECT_EQ(library.Find("gong"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);
}

TEST(ClipLibraryTest, AddReplacesByNameAndRefusesNamelessClips) {
  ClipLibrary library(false);
  EXPECT_TRUE(library.Names().empty());
  LogCapture log;
  // A failed search must not stick: once the clip is added, the same name is found. The warning it
  // logs does not disturb the error count below, as levels are counted apart.
  EXPECT_EQ(library.Find("tick"), nullptr);
  library.Add(testing::RampClip("tick", 8));
  library.Add(testing::RampClip("tick", 16));
  ASSERT_NE(library.Find("tick"), nullptr);
  EXPECT_EQ(library.Find("tick")->samples.size(), 16u);

  // Refused with an error in the log and no exception; the names already held stay as they were.
  library.Add(testing::RampClip("", 4));
  EXPECT_EQ(library.Names(), std::vector<std::string>{"tick"});
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Audio: a clip without a name cannot be added to the library"));
}

}  // namespace
}  // namespace bistro
