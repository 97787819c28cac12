// Countdowns: seconds left, counted down one frame or one physics step at a time.
//
// A countdown of k steps' worth of time ends on the k-th step after the one that
// set it, and one that restarts itself every period ends once per period on
// average, also when the period is not a whole number of steps:
// - k subtractions of a float step do not reach 0 exactly (4 s at 1/30 s frames
//   leave 2.5e-6 s in float, 50 s leave 4e-4 s). So seconds left are kept in
//   double, where the crumb stays near a nanosecond per step, and a countdown is
//   over within kSlack of 0.
// - A countdown restarted with its period loses what its last step ran past 0:
//   a period of 53.3 frames would take 54 every time. Next() carries that part
//   into the next period (54, 53, 53, ...).
// - A countdown that is over and not restarted waits at 0 (Tick), so time spent
//   idle never makes the next period short.
// Clocks that count up compare with Reached(), with the same slack.
#pragma once

#include <algorithm>

namespace bistro::countdown {

inline constexpr double kSlack = 1e-5;  // 10 µs: far below a frame, far above the rounding

// The countdown has run out.
constexpr bool Over(double left) { return left <= kSlack; }

// `elapsed` seconds have reached `limit`.
constexpr bool Reached(double elapsed, double limit) { return elapsed >= limit - kSlack; }

// The next period of a countdown that is over, less what its last step ran past
// 0 (never more than a whole period: a period shorter than a step ends every step).
constexpr double Next(double left, double period) {
  if (left >= -kSlack) return period;
  return period + std::max(left, -period);
}

// One step of a countdown that waits at 0 once it is over.
constexpr double Tick(double left, double step) { return Over(left) ? 0.0 : left - step; }

}  // namespace bistro::countdown
