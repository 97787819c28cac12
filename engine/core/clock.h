// Wall-clock date-time as the game saves it: 100 ns ticks since 0001-01-01 (UTC).
// Injectable, so tests can set the date and move it forward.
#pragma once

#include <cstdint>
#include <functional>

namespace bistro {

class Clock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  static int64_t NowTicks();  // the system clock, or the override
  static void SetOverride(std::function<int64_t()> now);  // empty: back to the system clock
  static int64_t FromUnixSeconds(double seconds);
  static double ToUnixSeconds(int64_t ticks);
};

}  // namespace bistro
