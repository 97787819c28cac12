/*
 * Reads float arrays and colours from JSON and words the messages for values that do not fit. Each
 * reader first puts the accepted form into `expected`, then returns false on a mismatch, leaving
 * the output as it was. FieldReader turns that text into an error line naming the file, the
 * object, the type and the field, and gathers the lines instead of stopping at the first.
 */
#include "engine/core/field_json.h"

#include <cstdlib>

namespace bistro {
namespace json_field {

std::string IntegerRangeText(long long lowest, unsigned long long highest) {
  return "an integer from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Values go through a local buffer of four, so `n` may be at most 4 and `out` is written only once
// every element has passed.
bool ReadFloats(const Json& j, int n, float* out, std::string& expected, const char* what) {
  expected = "an array of " + std::to_string(n) + " " + what;
  float v[4];
  if (n > 4 || !j.is_array() || j.size() != static_cast<size_t>(n)) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    if (!ReadFinite(j[i], v[i])) {
      expected = "an array of " + std::to_string(n) + " finite " + what;
      return false;
    }
  }
  for (int i = 0; i < n; ++i) out[i] = v[i];
  return true;
}

bool Codec<Color>::Read(const Json& j, Color& out, std::string& expected) {
  expected = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadFinite(j[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // "#ff8000" has 7 characters, so i runs over 0, 1 and 2 and alpha keeps its 1; the pair "80" is
  // 128 and becomes 128 / 255, about 0.502. With 9 characters a fourth pair sets alpha.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    std::string hex = s.substr(1 + i * 2, 2);
    char* end = nullptr;
    long v = std::strtol(hex.c_str(), &end, 16);
    // strtol stops at the first character that is no hex digit: for "fg" the end pointer is one
    // short, and the colour is refused.
    if (end != hex.c_str() + 2) return false;
    c[i] = static_cast<float>(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace json_field

FieldReader::FieldReader(const Json& object, std::string where, std::string typeName)
    : object_(object), where_(std::move(where)), typeName_(std::move(typeName)) {}

void FieldReader::Fail(const std::string& name, const std::string& expected) {
  errors_.push_back(where_ + ": " + typeName_ + "." + name + ": expected " + expected);
}

void FieldReader::FailNegative(const std::string& name, const Json& found) {
  Fail(name, std::string(found.is_array() ? "numbers" : "a number") + " not below 0, found " + found.dump());
}

// Call it after the fields have been visited, since consumed_ fills up during the visit. A key
// whose value was refused counts as taken, so it is reported once, as an error.
std::vector<std::string> FieldReader::UnknownKeys(const std::set<std::string>& loaderKeys) const {
  std::vector<std::string> out;
  if (!object_.is_object()) return out;
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!consumed_.count(it.key()) && !loaderKeys.count(it.key())) out.push_back(it.key());
  return out;
}

}  // namespace bistro
