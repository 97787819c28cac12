// How fast each game minute of a run went: game seconds per wall second over the minute,
// and the slowest minute so far (the figure a long run is judged by: a burst of coins or
// piles shows there even when the run's average hides it).
#pragma once

namespace bistro::app {

class MinuteSpeed {
 public:
  // Where the counting starts (e.g. after loading): the run's game and wall seconds then.
  void Begin(double gameSeconds, double wallSeconds);
  // A game minute ended at these totals: returns its speed (game over wall seconds) and keeps
  // the slowest. A minute that took no measurable wall time counts as no figure (returns 0).
  double EndMinute(double gameSeconds, double wallSeconds);

  int minutes() const { return minutes_; }
  // The slowest minute's speed; 0 before any minute ended.
  double slowest() const { return minutes_ > 0 ? slowest_ : 0; }

 private:
  double game_ = 0, wall_ = 0, slowest_ = 0;
  int minutes_ = 0;
};

}  // namespace bistro::app
