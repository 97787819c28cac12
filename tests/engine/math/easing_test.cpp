/*
 * Checks the easing curves and their names. One hand-written list pairs eases with their names and
 * the loops run over it, so the size check against kEaseCount is what shows when a new ease has
 * not been added. The tests pin down exact end points, clamping of t, bounds, known values, the
 * symmetry between curve families, and the round trip between enum and text. Failure messages
 * carry the ease name because one loop covers many curves.
 */
#include "engine/math/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace bistro {
namespace {

// Every enumerator with the name it must print as, spelled out by hand so a
// table out of order in easing.cpp shows up here.
const std::vector<std::pair<Ease, std::string>>& AllEases() {
  static const std::vector<std::pair<Ease, std::string>> all = {
      {Ease::Linear, "Linear"},
      {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
      {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
      {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
      {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
      {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},         {Ease::InOutBack, "InOutBack"},
      {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},     {Ease::InOutBounce, "InOutBounce"},
  };
  return all;
}

TEST(Easing, ListCoversEveryEase) { EXPECT_EQ(static_cast<int>(AllEases().size()), kEaseCount); }

TEST(Easing, EndPointsAreExact) {
  for (const auto& [ease, name] : AllEases()) {
    // Exact equality, not nearness: the bare exponential 2^(10(t - 1)) would give 1/1024 at t = 0,
    // so the ends need values of their own.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << name;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << name;
  }
}

TEST(Easing, ClampsT) {
  for (const auto& [ease, name] : AllEases()) {
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << name;
    EXPECT_EQ(Evaluate(ease, -1e30f), 0.0f) << name;
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << name;
    EXPECT_EQ(Evaluate(ease, 1e30f), 1.0f) << name;
    // A clamp made of t < 0 and t > 1 lets NaN through, as both comparisons are false; it must
    // come out as the start value.
    EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f) << name;
  }
}

TEST(Easing, NearTheEndsIsNearTheEnds) {
  // No curve jumps at its end points: just inside them it is already close.
  for (const auto& [ease, name] : AllEases()) {
    // A circular curve is steep at one end: sqrt(1 - (1 - 0.0001)^2) is about 0.014, within 0.03
    // but far above 0.0001.
    EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 0.03f) << name;
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.03f) << name;
  }
}

TEST(Easing, AllFiniteAndInsideOvershootBounds) {
  for (const auto& [ease, name] : AllEases()) {
    for (int i = 0; i <= 1000; ++i) {
      const float v = Evaluate(ease, i / 1000.0f);
      ASSERT_TRUE(std::isfinite(v)) << name << " " << i;
      // Elastic and Back curves leave the range 0 to 1, so the bounds are wider than the end
      // values.
      ASSERT_GE(v, -0.5f) << name << " " << i;
      ASSERT_LE(v, 1.5f) << name << " " << i;
    }
  }
}

TEST(Easing, KnownMidpoints) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuart, 0.5f), 0.0625f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuint, 0.5f), 1.0f - 0.03125f);
  EXPECT_NEAR(Evaluate(Ease::InSine, 0.5f), 1.0f - std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::InExpo, 0.5f), 1.0f / 32.0f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutExpo, 0.5f), 1.0f - 1.0f / 32.0f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutCirc, 0.5f), std::sqrt(0.75f), 1e-6f);
  // 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 + 0.75; InBounce is 1 minus the same value.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::InBounce, 0.5f), 0.234375f, 1e-6f);
  // InBack dips below zero, OutBack above one: Penner's 10% overshoot.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  // OutBack(t) = 1 + (t-1)^2 * ((c+1)(t-1) + c), c = 1.70158.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f), 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f), 1e-5f);
}

TEST(Easing, InOutCurvesAreSymmetric) {
  for (const auto& [ease, name] : AllEases()) {
    // rfind with position 0 matches only at the start of the name, so curves not named InOut are
    // skipped.
    if (name.rfind("InOut", 0) != 0) continue;
    EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f) << name;
    for (float t : {0.1f, 0.2f, 0.3f, 0.4f}) {
      // Half a turn about its middle leaves such a curve unchanged: InOutQuad gives 0.125 at 0.25
      // and 0.875 at 0.75.
      EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-4f) << name << " " << t;
    }
  }
}

TEST(Easing, InAndOutMirrorEachOther) {
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},     {Ease::InElastic, Ease::OutElastic}, {Ease::InBack, Ease::OutBack},
      {Ease::InBounce, Ease::OutBounce},
  };
  for (const auto& [in, out] : pairs) {
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
      // InQuad at 0.25 is 0.0625, and OutQuad at 0.75 is 0.9375, which is 1 less that.
      EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f) << EaseName(in) << " " << t;
    }
  }
}

TEST(Easing, MonotoneCurvesDoNotGoBackward) {
  for (const auto& [ease, name] : AllEases()) {
    // These families swing or bounce, so they go down in places.
    if (name.find("Elastic") != std::string::npos || name.find("Back") != std::string::npos ||
        name.find("Bounce") != std::string::npos)
      continue;
    float prev = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
      const float v = Evaluate(ease, i / 1000.0f);
      // The 1e-6 allows for float rounding between neighbouring samples on flat parts.
      ASSERT_GE(v, prev - 1e-6f) << name << " " << i;
      prev = v;
    }
  }
}

TEST(Easing, NamesRoundTrip) {
  for (const auto& [ease, name] : AllEases()) {
    EXPECT_EQ(EaseName(ease), name);
    // Starts as Linear, so for the other eases a parser that reports success without writing is
    // caught.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(name, parsed)) << name;
    EXPECT_EQ(parsed, ease) << name;
  }
  // Counts through the raw values as well, without relying on the hand-written list.
  for (int i = 0; i < kEaseCount; ++i) {
    Ease parsed = Ease::Linear;
    const Ease e = static_cast<Ease>(i);
    ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << i;
    EXPECT_EQ(parsed, e);
  }
}

TEST(Easing, UnknownNamesAreRejected) {
  // A value that none of the bad names resembles, so a stray write shows.
  Ease out = Ease::OutBounce;
  for (const char* bad : {"", "outquad", "OUTQUAD", "Out Quad", "OutQuad ", "EaseOutQuad", "Quad", "InOut"}) {
    EXPECT_FALSE(ParseEase(bad, out)) << bad;
    EXPECT_EQ(out, Ease::OutBounce) << "left untouched on failure";
  }
}

}  // namespace
}  // namespace bistro
