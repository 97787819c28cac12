// Cumulative wall time spent inside one library call of the frame (Bullet's
// step, the crowd's update), so that a measurement can set the whole frame
// against the raw library work of that same frame. Two clock reads per call.
#pragma once

#include <chrono>
#include <cstdint>

namespace bistro {

struct RawWorkStats {
  int64_t nanoseconds = 0;  // summed over every call
  int64_t calls = 0;

  double seconds() const { return static_cast<double>(nanoseconds) * 1e-9; }
};

// Adds the time from its construction to its end to `stats`.
class RawWorkTimer {
 public:
  explicit RawWorkTimer(RawWorkStats& stats) : stats_(stats), start_(std::chrono::steady_clock::now()) {}
  ~RawWorkTimer() {
    stats_.nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - start_).count();
    ++stats_.calls;
  }
  RawWorkTimer(const RawWorkTimer&) = delete;
  RawWorkTimer& operator=(const RawWorkTimer&) = delete;

 private:
  RawWorkStats& stats_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bistro
