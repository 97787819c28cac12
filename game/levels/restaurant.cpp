/*
 * Converts Day and Restaurant records to and from JSON. Reading is strict: an unknown key or a
 * value its codec refuses fails the whole read, while a missing key leaves the field's default.
 * Each Read fills a local record and assigns out only on success, so a failed read leaves out as
 * it was.
 */
#include "game/levels/restaurant.h"

#include "engine/core/field_json.h"

namespace bistro::json_field {

bool Codec<Day>::Read(const Json& j, Day& out, std::string& expected) {
  // Set before the first check, so that every failure leaves the caller a description of what was
  // wanted.
  expected = "a day {\"numCustomers\": integer}";
  if (!j.is_object()) return false;
  Day d;
  for (auto& [key, value] : j.items()) {
    if (key != "numCustomers") return false;
    std::string ignored;
    if (!Codec<int>::Read(value, d.numCustomers, ignored)) return false;
  }
  out = d;
  return true;
}

bool Codec<Restaurant>::Read(const Json& j, Restaurant& out, std::string& expected) {
  expected = "a restaurant {\"restaurantName\": string, \"days\": [days]}";
  if (!j.is_object()) return false;
  Restaurant r;
  for (auto& [key, value] : j.items()) {
    // A nested reader's description is dropped: the caller is told the shape of the whole
    // restaurant.
    std::string ignored;
    if (key == "restaurantName") {
      if (!Codec<std::string>::Read(value, r.restaurantName, ignored)) return false;
    } else if (key == "days") {
      if (!value.is_array()) return false;
      for (const Json& day : value) {
        Day d;
        if (!Codec<Day>::Read(day, d, ignored)) return false;
        r.days.push_back(d);
      }
    } else {
      return false;
    }
  }
  out = std::move(r);
  return true;
}

Json Codec<Restaurant>::Write(const Restaurant& r) {
  Json days = Json::array();
  for (const Day& d : r.days) days.push_back(Codec<Day>::Write(d));
  return Json{{"restaurantName", r.restaurantName}, {"days", days}};
}

Json Codec<Day>::Write(const Day& d) { return Json{{"numCustomers", d.numCustomers}}; }

}  // namespace bistro::json_field
