/*
 * Turns running totals into per-minute speeds by keeping the totals of the last mark.
 */
#include "app/minute_speed.h"

namespace bistro::app {

void MinuteSpeed::Begin(double gameSeconds, double wallSeconds) {
  game_ = gameSeconds;
  wall_ = wallSeconds;
}

double MinuteSpeed::EndMinute(double gameSeconds, double wallSeconds) {
  const double game = gameSeconds - game_, wall = wallSeconds - wall_;
  // Moved before the early return, so an unmeasured minute does not leak into the next.
  game_ = gameSeconds;
  wall_ = wallSeconds;
  if (!(wall > 0) || !(game > 0)) return 0;
  const double speed = game / wall;
  if (minutes_ == 0 || speed < slowest_) slowest_ = speed;
  ++minutes_;
  return speed;
}

}  // namespace bistro::app
