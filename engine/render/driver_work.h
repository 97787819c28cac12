// The time a frame spends inside the GL calls that draw and show it (draws, clears,
// blits, the UI's draw data, the window's swap, glFinish): what the program waits for
// the driver. By the wall clock and in this thread's CPU time, since a software GL
// does much of its work on the calling thread; the rest of the thread's time is the
// program's own work.
#pragma once

#include <time.h>

#include <cstdint>

#include "engine/core/frame_stats.h"

namespace bistro {

struct DriverWork {
  RawWorkStats wall;
  int64_t cpuNanoseconds = 0;  // this thread's CPU time inside the calls

  double cpuSeconds() const { return static_cast<double>(cpuNanoseconds) * 1e-9; }
};

// Adds the time from its construction to its end to `work`.
class DriverTimer {
 public:
  explicit DriverTimer(DriverWork& work) : work_(work), wall_(work.wall), cpuStart_(ThreadCpu()) {}
  ~DriverTimer() { work_.cpuNanoseconds += ThreadCpu() - cpuStart_; }
  DriverTimer(const DriverTimer&) = delete;
  DriverTimer& operator=(const DriverTimer&) = delete;

  static int64_t ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  }

 private:
  DriverWork& work_;
  RawWorkTimer wall_;
  int64_t cpuStart_;
};

}  // namespace bistro
