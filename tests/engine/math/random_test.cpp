/*
 * Draws from the static Random functions and checks each result against its bounds, then checks
 * the sets, means and extremes gathered over many draws. The generator state is shared between
 * calls, so tests whose outcome depends on the draws call InitState first. A fixed seed also makes
 * the statistical limits repeatable: the same generator passes or fails them the same way on every
 * run.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace bistro {
namespace {

TEST(Random, RangeIntExcludesTheTop) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::Range(3, 8);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 8);
    seen.insert(r);
  }
  // With 2000 draws over five values, a missing one points to a wrong range, not to bad luck.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(5, 6), 5);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, RangeIntEqualEndsGiveA) {
  // The range [a, a) is empty, so a itself is the agreed answer. It holds for any generator state,
  // hence no seed, and the int limits would expose a stray a + 1 or a - 1.
  for (int a : {0, 1, -5, INT_MAX, INT_MIN}) EXPECT_EQ(Random::Range(a, a), a);
}

TEST(Random, RangeIntReversedGivesBAboveToA) {
  Random::InitState(8);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The first argument stays the included end and the second the excluded one, so 8 can come up
    // and 3 cannot.
    const int r = Random::Range(8, 3);  // in (3, 8]
    ASSERT_GT(r, 3);
    ASSERT_LE(r, 8);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST(Random, RangeIntExtremes) {
  Random::InitState(9);
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit a signed int. A lower check would say
    // nothing, as no int is below INT_MIN.
    const int r = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(r, INT_MAX);
    const int s = Random::Range(-10, 10);
    ASSERT_GE(s, -10);
    ASSERT_LT(s, 10);
  }
}

TEST(Random, RangeIntIsRoughlyUniform) {
  Random::InitState(10);
  std::vector<int> counts(6, 0);
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
  // Each value is expected 10000 times, give or take 1000, which is about eleven standard
  // deviations.
  for (int c : counts) EXPECT_NEAR(c, n / 6, n / 60);
}

TEST(Random, SameSeedSameSequence) {
  // Mixes every kind of draw, so a call that kept state across InitState would shift the later
  // numbers and break the exact comparison.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::value());
      const Vector3 v = Random::insideUnitSphere();
      out.insert(out.end(), {v.x, v.y, v.z});
      const Quaternion q = Random::rotation();
      out.insert(out.end(), {q.w, q.x, q.y, q.z});
    }
    return out;
  };
  Random::InitState(42);
  const auto a = draw();
  Random::InitState(42);
  const auto b = draw();
  Random::InitState(43);
  const auto c = draw();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Random, KnownFirstValueForSeed) {
  // std::mt19937 is fully specified, and the mapping from draws to ints is our own,
  // so a seed gives the same numbers with every standard library. mt19937(5489)
  // first draws 3499211612; Range(0, 100) keeps the top of draw * 100: 81.
  Random::InitState(5489);
  // 3499211612 * 100 / 2^32 is about 81.47, hence 81; taking the draw modulo 100 would give 12
  // instead.
  EXPECT_EQ(Random::Range(0, 100), 81);
}

TEST(Random, RangeFloatStaysInside) {
  Random::InitState(11);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 10000; ++i) {
    const float r = Random::Range(-2.5f, 4.0f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 4.0f);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    const float s = Random::Range(4.0f, -2.5f);  // reversed ends work too
    ASSERT_GE(s, -2.5f);
    ASSERT_LE(s, 4.0f);
    // Neither 0.1 nor 0.3 is exact in binary, so rounding while scaling could step just past an
    // end.
    const float t = Random::Range(0.1f, 0.3f);
    ASSERT_GE(t, 0.1f);
    ASSERT_LE(t, 0.3f);
  }
  // The lowest 0.1 of a 6.5 wide range should catch about 150 of the 10000 draws, so both ends
  // must be approached.
  EXPECT_LT(lo, -2.4f);
  EXPECT_GT(hi, 3.9f);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, ValueInUnitInterval) {
  Random::InitState(12);
  double sum = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(Random, InsideUnitSphere) {
  Random::InitState(13);
  Vector3 mean{0, 0, 0};
  float maxLen = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const Vector3 v = Random::insideUnitSphere();
    const float len = math::Magnitude(v);
    ASSERT_LE(len, 1.0f);
    maxLen = std::max(maxLen, len);
    mean += v;
  }
  mean /= static_cast<float>(n);
  EXPECT_LT(math::Magnitude(mean), 0.03f);
  // In an evenly filled ball 1 - 0.99^3, about 3% of the points, lie beyond 0.99.
  EXPECT_GT(maxLen, 0.99f);
}

TEST(Random, OnUnitSphere) {
  Random::InitState(14);
  Vector3 mean{0, 0, 0};
  for (int i = 0; i < 10000; ++i) {
    const Vector3 v = Random::onUnitSphere();
    ASSERT_NEAR(math::Magnitude(v), 1.0f, 1e-5f);
    mean += v;
  }
  EXPECT_LT(math::Magnitude(mean / 10000.0f), 0.03f);
}

TEST(Random, InsideUnitCircle) {
  Random::InitState(15);
  for (int i = 0; i < 10000; ++i) {
    const Vector2 v = Random::insideUnitCircle();
    ASSERT_LE(glm::length(v), 1.0f);
  }
}

TEST(Random, RotationIsUnitAndSpread) {
  Random::InitState(16);
  Vector3 meanForward{0, 0, 0};
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    meanForward += q * math::kForward;
  }
  // A uniform rotation sends forward anywhere on the sphere equally.
  EXPECT_LT(math::Magnitude(meanForward / static_cast<float>(n)), 0.03f);
}

}  // namespace
}  // namespace bistro
