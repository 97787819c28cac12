/*
 * Evaluates a keyed curve and converts it to and from JSON. The constructor sorts the keys, and
 * Evaluate depends on that order for its end clamps and its binary search. A segment is a straight
 * line unless one of its two keys is smooth.
 */
#include "game/presentation/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"

namespace bistro {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // The sort is stable, so keys with equal times keep their given order and can form a step: at
  // the shared time, between other keys, the last of them counts.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(std::vector<std::pair<float, float>> points) {
  std::vector<CurveKey> keys;
  keys.reserve(points.size());
  for (auto [t, v] : points) keys.push_back({t, v, 0, 0, false});
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // NaN has to leave here: it compares false with everything, so the search below would return
  // end().
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The clamps leave a time strictly between the first and last key, so next is neither begin()
  // nor end() and has a key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (time - a.time) / span;
  if (!a.smooth && !b.smooth) return a.value + (b.value - a.value) * s;
  // Hermite: a linear side keeps the straight-line slope of the segment.
  float slope = (b.value - a.value) / span;
  // Tangents are slopes per unit of time, while s runs from 0 to 1, hence the factor span. From a
  // linear key (0, 0) to a smooth key (2, 4) with inTangent 0, m0 is 4 and m1 is 0, giving 2.5 at
  // time 1.
  float m0 = (a.smooth ? a.outTangent : slope) * span;
  float m1 = (b.smooth ? b.inTangent : slope) * span;
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

namespace json_field {

bool Codec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, std::string& expected) {
  expected = "a list of keys [time, value] or [time, value, inTangent, outTangent]";
  if (!j.is_array()) return false;
  std::vector<CurveKey> keys;
  for (const Json& k : j) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return false;
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) return false;
      v[i] = k[i].get<float>();
      if (!std::isfinite(v[i])) return false;
    }
    keys.push_back({v[0], v[1], v[2], v[3], k.size() == 4});
  }
  // Assigned only after every key has passed, so a failed read leaves out unchanged.
  out = AnimationCurve(std::move(keys));
  return true;
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& curve) {
  Json a = Json::array();
  for (const CurveKey& k : curve.keys()) {
    if (k.smooth)
      a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    else
      a.push_back(Json::array({k.time, k.value}));
  }
  return a;
}

}  // namespace json_field
}  // namespace bistro
