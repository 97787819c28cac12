// Sprite: a picture by name. Names come from assets/sprites.json (SpriteRegistry);
// in files a sprite field is the name as a string ("icon": "burger"). The empty
// sprite draws as a plain rectangle in the graphic's colour.
#pragma once

#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro::ui {

struct Sprite {
  std::string name;
  Sprite() = default;
  Sprite(std::string n) : name(std::move(n)) {}
  Sprite(const char* n) : name(n ? n : "") {}
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace bistro::ui

namespace bistro::json_field {
template <>
struct Codec<ui::Sprite> {
  static bool Read(const Json& j, ui::Sprite& out, std::string& expected);
  static Json Write(const ui::Sprite& s);
};
}  // namespace bistro::json_field
