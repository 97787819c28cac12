// Restaurant: a named sequence of days that the day cycle plays through.
// Day: one day's customer quota. Both are plain records, written in files as
//   { "restaurantName": "...", "days": [ { "numCustomers": 12 }, ... ] }
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_json_fwd.h"

namespace bistro {

struct Day {
  int numCustomers = 0;
};

struct Restaurant {
  std::vector<Day> days;
  std::string restaurantName;
};

}  // namespace bistro

namespace bistro::json_field {

template <>
struct Codec<Day> {
  static bool Read(const Json& j, Day& out, std::string& expected);
  static Json Write(const Day& d);
};

template <>
struct Codec<Restaurant> {
  static bool Read(const Json& j, Restaurant& out, std::string& expected);
  static Json Write(const Restaurant& r);
};

}  // namespace bistro::json_field
