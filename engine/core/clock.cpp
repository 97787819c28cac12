/*
 * Reads wall time as 100 ns ticks, from a replaceable function if one is set, and converts ticks
 * to and from Unix seconds.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace bistro {
namespace {
// A function-local static is built on first use, so static initializers elsewhere can call it
// early.
std::function<int64_t()>& Override() {
  static std::function<int64_t()> f;
  return f;
}
}  // namespace

int64_t Clock::NowTicks() {
  if (Override()) return Override()();
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + ns / 100;
}

void Clock::SetOverride(std::function<int64_t()> now) { Override() = std::move(now); }

int64_t Clock::FromUnixSeconds(double seconds) {
  return kUnixEpochTicks + static_cast<int64_t>(seconds * kTicksPerSecond);
}

double Clock::ToUnixSeconds(int64_t ticks) {
  return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
}

}  // namespace bistro
