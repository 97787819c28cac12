// Numbers as written in a script or on the command line: the whole text is one
// decimal number (no spaces, no leading '+', no hex), in the type's range, and
// finite for floating point. Anything else is refused, never thrown or wrapped.
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace bistro::app {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  T value{};
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return false;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace bistro::app
