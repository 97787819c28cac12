// The longest run the program takes on: a year of game time. A longer ask (in
// seconds or in frames) is refused with this bound instead of wrapping round
// into a wrong frame count.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace bistro::app {

inline constexpr double kMaxRunSeconds = 365.0 * 24 * 60 * 60;

// The bound as a person reads it: "31536000 seconds (a year of game time)".
inline std::string MaxRunSecondsText() {
  return std::to_string(static_cast<long long>(kMaxRunSeconds)) + " seconds (a year of game time)";
}

// The most frames of `step` seconds each that fit in the longest run.
inline std::int64_t MaxRunFrames(double step) {
  if (!(step > 0)) return 0;
  return std::llround(std::min(kMaxRunSeconds / step, 1e15));
}

}  // namespace bistro::app
