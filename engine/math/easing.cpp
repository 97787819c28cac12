// Robert Penner's easing curves, one line each (after raylib's reasings.h, with
// t already normalised to [0, 1]). Evaluate clamps t and pins the end points, so
// every curve gives exactly 0 at 0 and exactly 1 at 1 even where float rounding
// (Back, Bounce) would miss by an ulp; the Expo and Elastic lines pin them too.
#include "engine/math/easing.h"

#include <cmath>

namespace bistro {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// InBack dips to about -0.1 near t = 0.42, and OutBack mirrors it, peaking near 1.1 at t = 0.58.
constexpr float kBack = 1.70158f;               // Penner's 10% overshoot
// Each half of InOutBack is scaled by 1/2, which would halve the overshoot; the larger constant,
// about 2.595, brings it back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;    // the same overshoot for InOut
// The sine argument uses 10t, so a full wave takes 3 units of 10t, or 0.3 of t.
constexpr float kElastic = 2.0f * kPi / 3.0f;   // period 0.3
// Here the argument uses 20t, so a wave spans 0.225 of t, which is 0.45 of the half it plays in.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;  // period 0.45

float Sq(float t) { return t * t; }

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d; return n * t * t + 0.984375f;
}

using EaseFn = float (*)(float);

// One row of the table, whose index is the numeric value of the Ease. The name is the exact
// spelling that ParseEase accepts, and fn is a plain function pointer, so the lambdas must stay
// captureless.
struct Entry {
  std::string_view name;
  EaseFn fn;
};

// In enum order; checked by the static_assert below and by the tests.
constexpr Entry kEases[] = {
  {"Linear",       [](float t) { return t; }},
  {"InSine",       [](float t) { return 1.0f - std::cos(t * kPi / 2.0f); }},
  {"OutSine",      [](float t) { return std::sin(t * kPi / 2.0f); }},
  {"InOutSine",    [](float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }},
  {"InQuad",       [](float t) { return t * t; }},
  {"OutQuad",      [](float t) { return 1.0f - (1.0f - t) * (1.0f - t); }},
  {"InOutQuad",    [](float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - Sq(-2.0f * t + 2.0f) / 2.0f; }},
  {"InCubic",      [](float t) { return t * t * t; }},
  {"OutCubic",     [](float t) { return 1.0f - std::pow(1.0f - t, 3.0f); }},
  {"InOutCubic",   [](float t) { return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f; }},
  {"InQuart",      [](float t) { return t * t * t * t; }},
  {"OutQuart",     [](float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }},
  {"InOutQuart",   [](float t) { return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f; }},
  {"InQuint",      [](float t) { return t * t * t * t * t; }},
  {"OutQuint",     [](float t) { return 1.0f - std::pow(1.0f - t, 5.0f); }},
  {"InOutQuint",   [](float t) { return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f; }},
  {"InExpo",       [](float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }},
  {"OutExpo",      [](float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }},
  {"InOutExpo",    [](float t) { return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f; }},
  {"InCirc",       [](float t) { return 1.0f - std::sqrt(1.0f - t * t); }},
  {"OutCirc",      [](float t) { return std::sqrt(1.0f - Sq(t - 1.0f)); }},
  {"InOutCirc",    [](float t) { return t < 0.5f ? (1.0f - std::sqrt(1.0f - Sq(2.0f * t))) / 2.0f : (std::sqrt(1.0f - Sq(-2.0f * t + 2.0f)) + 1.0f) / 2.0f; }},
  {"InElastic",    [](float t) { return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic); }},
  {"OutElastic",   [](float t) { return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f; }},
  {"InOutElastic", [](float t) { return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f + 1.0f; }},
  {"InBack",       [](float t) { return t * t * ((kBack + 1.0f) * t - kBack); }},
  {"OutBack",      [](float t) { return 1.0f + Sq(t - 1.0f) * ((kBack + 1.0f) * (t - 1.0f) + kBack); }},
  {"InOutBack",    [](float t) { return t < 0.5f ? Sq(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) / 2.0f : (Sq(2.0f * t - 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) / 2.0f; }},
  {"InBounce",     [](float t) { return 1.0f - OutBounce(1.0f - t); }},
  {"OutBounce",    [](float t) { return OutBounce(t); }},
  {"InOutBounce",  [](float t) { return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f; }},
};
// This catches a missing or extra row but not two rows in the wrong order. kEaseCount is derived
// from InOutBounce, so that enumerator has to stay last for the count to cover the whole enum.
static_assert(sizeof(kEases) / sizeof(kEases[0]) == kEaseCount, "one table entry per Ease");

}  // namespace

float Evaluate(Ease ease, float t) {
  // The end points are settled before the table is consulted, so the curves see only 0 < t < 1 and
  // the square roots in the Circ curves never get a negative argument. The negated comparison is
  // what catches NaN, since every ordered comparison with NaN is false.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  const int i = static_cast<int>(ease);
  // The enum's underlying type is int, so a cast value can be negative or too large; without this
  // check it would index outside the table. Such a value still gives 0 and 1 at the ends.
  if (i < 0 || i >= kEaseCount) return t;  // not an Ease: linear
  return kEases[i].fn(t);
}

// Scans the table for an exact, case-sensitive match and turns the row index back into an Ease:
// "OutQuad" is found at index 5. When nothing matches, out keeps its previous value, so a caller
// can preset a default.
bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kEases[i].name == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  if (i < 0 || i >= kEaseCount) return {};
  // The view points at a string literal in the table, so it stays valid for the whole run.
  return kEases[i].name;
}

}  // namespace bistro
