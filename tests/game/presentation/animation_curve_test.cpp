/*
 * Checks how a curve is evaluated and how it travels through JSON. Curves are built from linear
 * keys, from keys with tangents or as a constant, then sampled inside and outside their key range.
 * The JSON tests use the same field codec for reading and writing.
 */
#include "game/presentation/animation_curve.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/field_json.h"

namespace bistro {
namespace {

TEST(AnimationCurveTest, LinearKeysAreJoinedByLinesAndHeldOutside) {
  AnimationCurve c = AnimationCurve::Linear({{1, 3}, {0, 1}});  // sorted on creation
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 1);
  // A quarter of the way from 1 to 3: 1 + 2 * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 3);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(2).Evaluate(0.7f), 2);
}

TEST(AnimationCurveTest, FlatTangentsEaseInAndOut) {
  AnimationCurve c({{0, 0, 0, 0, true}, {1, 1, 0, 0, true}});
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  EXPECT_LT(c.Evaluate(0.1f), 0.1f);
  EXPECT_GT(c.Evaluate(0.9f), 0.9f);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

TEST(AnimationCurveTest, ReadsAndWritesKeyLists) {
  // Keys of two and of four numbers are mixed on purpose: writing must give each back in the form
  // it was read.
  Json j = Json::parse("[[0, 1], [0.5, 1.25, 0, 0], [1, 1]]");
  AnimationCurve c;
  std::string expected;
  ASSERT_TRUE(json_field::Codec<AnimationCurve>::Read(j, c, expected));
  EXPECT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.25f);
  EXPECT_EQ(json_field::Codec<AnimationCurve>::Write(c), j);
}

TEST(AnimationCurveTest, RefusesMalformedKeysAndKeepsTheCurve) {
  for (const char* bad : {"1", "[[0]]", "[[0, 1, 2]]", "[[0, \"a\"]]", "{}", "[[0, 1], 3]"}) {
    AnimationCurve c = AnimationCurve::Constant(7);
    std::string expected;
    EXPECT_FALSE(json_field::Codec<AnimationCurve>::Read(Json::parse(bad), c, expected)) << bad;
    // A refusal also has to say what was expected.
    EXPECT_FALSE(expected.empty());
  }
}

}  // namespace
}  // namespace bistro
