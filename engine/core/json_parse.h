// JSON text read with a bound on how deeply arrays and objects nest. The
// library's parser does not recurse, but copying, comparing and printing a
// value do, and so do our loaders: a file nested thousands of levels deep
// would overflow the stack long after it was read. Past the bound a value is
// left out of the result and its place is named instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_json_fwd.h"

namespace bistro {

// Arrays and objects inside each other; the shipped assets need 15.
inline constexpr int kMaxJsonDepth = 100;

struct JsonTooDeep {
  std::vector<std::string> keys;   // member names and "[i]" indices from the root down to the value
  std::vector<std::string> names;  // the "name" strings of the objects around it, outermost first
};

struct JsonParse {
  Json value;                    // discarded when the text is not JSON
  std::string syntaxError;       // the parser's message, with line and column
  std::vector<JsonTooDeep> tooDeep;  // the first few values left out for nesting too deeply
  bool ok() const { return syntaxError.empty() && tooDeep.empty(); }
};

JsonParse ParseJson(std::string_view text, bool ignoreComments = false, int maxDepth = kMaxJsonDepth);

// "remoteRecords.A.b[2]" for messages.
std::string JsonKeyPath(const std::vector<std::string>& keys);
// "nested more than 100 levels deep".
std::string JsonTooDeepText(int maxDepth = kMaxJsonDepth);

}  // namespace bistro
