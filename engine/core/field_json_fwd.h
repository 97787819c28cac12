// The names of the JSON field layer without the JSON library's bodies: the Json
// type (declared only), the enum-name table and codec templates to specialise,
// and the field reader and writer. Headers that only name these include this one;
// the .cpp files that read or write JSON include engine/core/field_json.h.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bistro {

class Object;

using Json = nlohmann::json;

// Names for an enum's values in files: specialise with a table.
template <class E>
struct EnumNames {
  static constexpr bool kDefined = false;
};
// template <> struct EnumNames<ItemType> { static constexpr bool kDefined = true;
//   static const std::vector<std::pair<ItemType, const char*>>& Table(); };

// A reference field waiting for its path to be resolved.
struct PendingRef {
  std::string field;  // "stacks[2]" for an element
  std::string path;
  // Points the field at `target` if it is (or has) the right type; false if not.
  std::function<bool(Object* target)> assign;
  // The type name the field expects ("Stack", "GameObject").
  std::string expected;
  // The field holds a template ("prefab:Name"); any other reference holds an object of the file.
  bool wantsTemplate = false;
};

class FieldReader;
class FieldWriter;

namespace json_field {

// Reads `j` into `out`; on failure returns false and says what was expected.
template <class F, class = void>
struct Codec;

}  // namespace json_field

}  // namespace bistro
