/*
 * Follows an impact from Haptics::Current to where it ends up. The built-in service turns it into
 * a Rumble and passes it to the installed sink, here RecordRumble, while a service set with
 * Haptics::Use receives it instead of the sink.
 */
#include "platform/haptics.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/recording_haptics.h"
#include "platform/rumble_haptics.h"

namespace bistro {
namespace {

// RecordRumble is a plain function with no object behind it, so its record and the pad switch live
// at namespace scope; SetUp resets both.
std::vector<Rumble> rumbles;
bool padAttached = true;

// Returning false stands for a missing pad, and nothing is recorded then.
bool RecordRumble(float low, float high, int ms) {
  if (!padAttached) return false;
  rumbles.push_back({low, high, ms});
  return true;
}

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rumbles.clear();
    padAttached = true;
  }
  // Sink and service are global, so they are cleared to keep one test from affecting the next.
  void TearDown() override {
    SetRumbleSink(nullptr);
    Haptics::Use(nullptr);
  }
};

TEST_F(HapticsTest, BuiltInHapticsRumbleThroughTheInstalledSink) {
  SetRumbleSink(&RecordRumble);
  Haptics::Current().Impact(HapticImpact::Light);
  Haptics::Current().Impact(HapticImpact::Heavy);
  ASSERT_EQ(rumbles.size(), 2u);
  EXPECT_EQ(rumbles[0].milliseconds, RumbleFor(HapticImpact::Light).milliseconds);
  EXPECT_EQ(rumbles[1].highFrequency, RumbleFor(HapticImpact::Heavy).highFrequency);
}

TEST_F(HapticsTest, NoSinkOrNoPadMeansNothing) {
  Haptics::Current().Impact(HapticImpact::Medium);  // no sink: nothing, no crash
  SetRumbleSink(&RecordRumble);
  padAttached = false;
  Haptics::Current().Impact(HapticImpact::Medium);
  EXPECT_TRUE(rumbles.empty());
  SetRumbleSink(nullptr);
  EXPECT_EQ(CurrentRumbleSink(), nullptr);
}

// Checks the order of strengths rather than exact values, so they can be retuned.
TEST_F(HapticsTest, HeavierImpactsRumbleStrongerAndLonger) {
  Rumble light = RumbleFor(HapticImpact::Light), medium = RumbleFor(HapticImpact::Medium),
         heavy = RumbleFor(HapticImpact::Heavy);
  EXPECT_LT(light.lowFrequency, medium.lowFrequency);
  EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
  EXPECT_LT(light.milliseconds, medium.milliseconds);
  EXPECT_LT(medium.milliseconds, heavy.milliseconds);
  EXPECT_LE(heavy.highFrequency, 1.0f);
}

TEST_F(HapticsTest, ServiceInUseTakesTheImpacts) {
  SetRumbleSink(&RecordRumble);
  RecordingHaptics recording;
  Haptics::Use(&recording);
  Haptics::Current().Impact(HapticImpact::Medium);
  EXPECT_EQ(recording.impacts, std::vector<HapticImpact>{HapticImpact::Medium});
  EXPECT_TRUE(rumbles.empty());
  // Must come before recording goes out of scope. The sink is still installed, so the next impact
  // rumbles once.
  Haptics::Use(nullptr);
  Haptics::Current().Impact(HapticImpact::Light);
  EXPECT_EQ(rumbles.size(), 1u);
  EXPECT_STREQ(HapticImpactName(HapticImpact::Heavy), "heavy");
}

}  // namespace
}  // namespace bistro
