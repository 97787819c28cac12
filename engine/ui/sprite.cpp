/*
 * Converts sprite fields to and from JSON, with null standing for the empty sprite in both
 * directions.
 */
#include "engine/ui/sprite.h"

#include "engine/core/field_json.h"

namespace bistro::json_field {

bool Codec<ui::Sprite>::Read(const Json& j, ui::Sprite& out, std::string& expected) {
  // Filled in before any check, so a failed read already has its message.
  expected = "a sprite name (string) or null";
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return false;
  out = ui::Sprite(j.get<std::string>());
  return true;
}

Json Codec<ui::Sprite>::Write(const ui::Sprite& s) { return s.empty() ? Json(nullptr) : Json(s.name); }

}  // namespace bistro::json_field
