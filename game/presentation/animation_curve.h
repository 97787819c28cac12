// AnimationCurve: a value over time from keys, for scale pops and pulses.
//
// In files a curve is a list of keys: [time, value] keys are joined by straight
// lines; a key [time, value, inTangent, outTangent] makes the segments on its
// sides cubic (Hermite) with those slopes. Before the first key and after the
// last the curve holds their values; an empty curve is 0 everywhere.
//   "pulseCurve": [[0, 1], [0.5, 1.25, 0, 0], [1, 1]]
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_json_fwd.h"

namespace bistro {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool smooth = false;  // tangents given: Hermite on both sides
  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);
  // Straight lines through (time, value) points.
  static AnimationCurve Linear(std::vector<std::pair<float, float>> points);
  static AnimationCurve Constant(float value) { return Linear({{0, value}, {1, value}}); }

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<CurveKey> keys_;
};

namespace json_field {
template <>
struct Codec<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& out, std::string& expected);
  static Json Write(const AnimationCurve& curve);
};
}  // namespace json_field

}  // namespace bistro
