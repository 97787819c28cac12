/*
 * Converts a bonus band to and from JSON. Read fills a local band and copies it out only when
 * every entry passes, so a failed read leaves the caller's value as it was.
 */
#include "game/edition/allot_start_coins.h"

#include "engine/core/field_json.h"

namespace bistro::json_field {

bool Codec<AllotStartCoins>::Read(const Json& j, AllotStartCoins& out, std::string& expected) {
  expected =
      "a band {\"minSaveCount\", \"maxSaveCount\", \"randomMinCount\", \"randomMaxCount\": integers from 0}";
  if (!j.is_object()) return false;
  AllotStartCoins band;
  for (auto& [key, value] : j.items()) {
    // A known key selects the member to fill; an unknown one gives null and fails the whole read.
    // Absent keys keep their 0, so an object with only maxSaveCount 99 covers 0 to 99 with a bonus
    // of 0.
    int* field = key == "minSaveCount"     ? &band.minSaveCount
                 : key == "maxSaveCount"   ? &band.maxSaveCount
                 : key == "randomMinCount" ? &band.randomMinCount
                 : key == "randomMaxCount" ? &band.randomMaxCount
                                           : nullptr;
    std::string ignored;
    if (!field || !Codec<int>::Read(value, *field, ignored) || *field < 0) return false;
  }
  out = band;
  return true;
}

Json Codec<AllotStartCoins>::Write(const AllotStartCoins& band) {
  return Json{{"minSaveCount", band.minSaveCount},
              {"maxSaveCount", band.maxSaveCount},
              {"randomMinCount", band.randomMinCount},
              {"randomMaxCount", band.randomMaxCount}};
}

}  // namespace bistro::json_field
