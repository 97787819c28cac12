/*
 * Parses colours from JSON and gathers what a FieldReader reports: values of the wrong form, and
 * keys that no field asked for.
 */
#include "engine/core/field_json.h"

#include <cstdlib>

namespace bistro {
namespace json_field {

bool Codec<Color>::Read(const Json& j, Color& out, std::string& expected) {
  // Set before any check, so every failing return already carries the message.
  expected = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // Seven characters give three pairs and leave alpha at 1; nine give four. In "#ff8000" the pair
  // at i = 1 is "80", or 128 / 255.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    std::string hex = s.substr(1 + i * 2, 2);
    char* end = nullptr;
    long v = std::strtol(hex.c_str(), &end, 16);
    // strtol stops at the first non-hex character, so "1g" ends one short and is refused.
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

std::vector<std::string> FieldReader::UnknownKeys(const std::set<std::string>& loaderKeys) const {
  std::vector<std::string> out;
  if (!object_.is_object()) return out;
  // A key counts as consumed once a field looks it up, even if its value was refused, so it isn't
  // reported twice.
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!consumed_.count(it.key()) && !loaderKeys.count(it.key())) out.push_back(it.key());
  return out;
}

}  // namespace bistro
