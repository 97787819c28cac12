/*
 * Looks the mode up by name first, then accepts plain digits: "common" becomes "1", "12" stays
 * "12" and "-1" gives none.
 */
#include "platform/package_mode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bistro {

std::optional<std::string> PackageModeValue(const std::string& packageMode) {
  static const std::array<std::pair<const char*, const char*>, 4> names = {
      {{"none", "0"}, {"common", "1"}, {"sucai", "2"}, {"cheat", "3"}}};
  for (const auto& [name, value] : names)
    if (packageMode == name) return std::string(value);
  // With at most nine digits the value, 999999999 at most, fits a 32-bit int.
  const bool digits = !packageMode.empty() && packageMode.size() <= 9 &&
                      std::all_of(packageMode.begin(), packageMode.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) return packageMode;
  return std::nullopt;
}

}  // namespace bistro
