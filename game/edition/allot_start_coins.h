// AllotStartCoins: one band of the carry-over bonus. A carried amount in
// [minSaveCount, maxSaveCount] earns a bonus drawn from
// [randomMinCount, randomMaxCount] (both ends included). Written in files as
//   { "minSaveCount": 0, "maxSaveCount": 99, "randomMinCount": 20, "randomMaxCount": 40 }
#pragma once

#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro {

struct AllotStartCoins {
  int minSaveCount = 0;
  int maxSaveCount = 0;
  int randomMinCount = 0;
  int randomMaxCount = 0;
  friend bool operator==(const AllotStartCoins&, const AllotStartCoins&) = default;
};

}  // namespace bistro

namespace bistro::json_field {
template <>
struct Codec<AllotStartCoins> {
  static bool Read(const Json& j, AllotStartCoins& out, std::string& expected);
  static Json Write(const AllotStartCoins& band);
};
}  // namespace bistro::json_field
