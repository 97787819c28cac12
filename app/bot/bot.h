// Bot: the built-in player (`bistro --bot`). Before each frame it looks at the
// restaurant (BotView), keeps or picks an errand (bot_policy.h), walks the cook
// there with BotSteering and hands the push to the game as the gamepad stick
// (InputFeed), the input a person has. It never moves items or coins itself:
// standing in a station's volume is what makes the exchange happen. Twice a
// second the errand under way is weighed against the choice now, so a table
// about to leave takes the cook off what can wait (Preempts).
//
// Where it stands: volumes that exchange are walked round when passing them
// would take or give the wrong thing (UnwantedOnTheWay), and so are people who
// stay put (seated, queuing, a worker at its place). At its place the cook
// stands on a point of the errand's volume (on the mesh, off people) that
// touches nothing unwanted and, where there is room, no other volume at all:
// two piles at once share one exchange rhythm, and the one that gives nothing
// can take every turn.
//
// On the way it walks round the people on the floor (the mesh knows only the
// walls) and, carrying, round garbage cans it is not headed for (the mesh
// knows their bins, not the wider volume that empties the hands). With
// nothing to do it steps off any pile that gives, so idle hands do not fill
// up with things nobody asked for, off the tables, whose seats are round them,
// and out of the way of anyone walking by.
//
// Robustness: an errand that makes no headway toward its place for a while
// first backs off and tries again, the other way round the person in its way;
// the way back is the way it came unless that is blocked too (off the mesh or
// into someone), then the clearest way round. Still no headway and it is
// dropped and its place avoided for a while. One that stands at its place
// with nothing changing ends the same way (waiting at a truck bay for its
// truck is not "nothing changing"). Its clock is the frame steps it is given,
// never the wall.
//
// Paying a pad: the pour starts when the cook steps onto the pad and the pad
// takes it then. An upgrade pad refuses the cook for a moment after each
// upgrade, so after one (when the policy still wants the next level) the cook
// steps off, waits at the rim until the pad takes it again and steps back on;
// an entry the pad refused is made again the same way. It stays on until the
// pad is paid, the wallet is empty, or the coins stop moving (then the pad is
// avoided for a while like any place where nothing happens).
#pragma once

#include <map>
#include <string>

#include "app/bot/bot_policy.h"
#include "app/bot/bot_scene.h"
#include "app/bot/bot_steering.h"
#include "app/bot/bot_view.h"

namespace bistro {
class World;
class NavMesh;
}

namespace bistro::app {

struct BotSettings {
  float stuckSeconds = 4;         // no headway for half this long: back off; for this long after that: drop it
  float headway = 0.25f;          // metres closer than the best so far counts as headway
  float avoidSeconds = 15;        // a dropped errand's place is passed over this long
  float stallSeconds = 3;         // at the place with nothing changing: the errand ends
  float insideMargin = 0.15f;     // within (its radius - this) of a volume's footprint: in it
  float coinReach = 0.5f;         // coins: this close to the coin counts as there
  float backOffSeconds = 0.6f;    // wedged: walk back the way it came this long, then try again
  float othersClearance = 0.25f;  // kept between the cook and customers or waiters
  float binClearance = 0.8f;      // carrying, kept outside other garbage cans' volumes (a push acts a frame late)
  float padClearance = 0.3f;      // stepping off a pad: this far beyond touching its sphere
  float rethinkSeconds = 0.5f;    // this often, an errand under way is weighed against the choice now
};

class Bot {
 public:
  BotSettings settings;
  BotSteering steering;
  StickFrame stickFrame = StickFrame::Game();

  // Decides this frame's push and feeds it as the stick; call before stepping the world.
  void Tick(World& world, float dt);

  const Errand& errand() const { return errand_; }
  const Vector2& stick() const { return stick_; }
  bool atPlace() const { return atPlace_; }
  int errandsStarted() const { return errandsStarted_; }
  int timesStuck() const { return timesStuck_; }
  int taps() const { return taps_; }
  const BotMemory& memory() const { return memory_; }
  const BotScene& scene() const { return scene_; }

 private:
  // The button bot_taps.h chooses, tapped as a person taps: down one frame, up
  // the next, then a pause (for a load, or a popup's next slide). True while a
  // tap is under way: the cook stands still that frame.
  bool TapButtons(World& world, bool hasCook, float dt);
  static constexpr float kTapPause = 1;
  static constexpr float kTapLookSeconds = 0.2f;  // between two looks for a button to press
  void Start(const Errand& e, const BotView& view);
  void Avoid(const std::string& key);
  // Starts walking back the way it came, and the other way round the next person.
  void BackOff(const BotView& view);
  bool Inside(const BotView& view) const;
  // Where to walk: the stand point when there is one, else the volume's centre.
  Vector3 Goal() const;
  // Picks the stand point: the point of the errand's volume nearest the cook that touches no
  // keep-out (and lies on the mesh); none when every part of it touches one.
  void PlaceStand(const BotView& view);
  // Bends the walk around garbage cans it is not going to: walking through one empties the hands.
  Vector2 KeepOutOfBins(const BotView& view, Vector2 walk);
  // Bends the walk around the customers and waiters in its way.
  Vector2 KeepClearOfOthers(const BotView& view, Vector2 walk);
  // With nothing to do, the way out of a pile that would keep filling the hands, off a table
  // (its seats are round it) or out of the way of someone walking by (zero when none).
  Vector2 StepOffPiles(const BotView& view) const;
  // Spending: keeps track of the cook's entries onto `pad`; true when it sets the push itself
  // (stepping off to enter again, or waiting at the rim for the pad to take the cook).
  bool PadEntry(const BotView& view, const BotSpendTarget& pad, float dt);

  const NavMesh* nav_ = nullptr;  // the world's, this frame
  std::vector<KeepOut> keepOuts_;  // what the errand keeps out of, as last worked out
  std::vector<KeepOut> standOff_;  // the other volumes the stand point keeps clear of (when it can)
  Vector3 standAt_{0, 0, 0};
  bool standClear_ = false;
  BotScene scene_;  // what there is to look at, kept between frames
  Errand errand_;
  BotMemory memory_;
  std::map<std::string, float> avoidUntil_;  // errand key -> bot clock
  float clock_ = 0;
  float sinceChoice_ = 0;
  bool tapDown_ = false;
  Vector2 tapAt_{};
  float tapPause_ = 0;  // seconds before the next tap
  int taps_ = 0;
  float bestDistance_ = 0;
  float sinceHeadway_ = 0;
  float stillFor_ = 0;
  int lastCarried_ = -1;
  int lastCoins_ = -1;
  float binSide_ = 0;    // the way round the garbage can being passed: +1, -1, or 0 when none is near
  float otherSide_ = 0;  // the same for the person being passed
  float nextOtherSide_ = 0;  // after backing off: the other way round next time
  Vector2 lastWalk_{0, 0};   // the last non-zero walk direction
  Vector2 backOffDir_{0, 0};
  float backOffFor_ = 0;     // seconds of backing off left
  bool backedOff_ = false;   // already backed off once for this errand
  bool atPlace_ = false;
  // The pad being paid: whether the cook touches it, and whether its last entry was taken, at which level.
  std::string padName_;
  bool onPad_ = false;
  bool entryTaken_ = false;
  int entryLevel_ = 0;
  bool steppingOff_ = false;
  Vector2 stick_{0, 0};
  int errandsStarted_ = 0;
  int timesStuck_ = 0;
};

}  // namespace bistro::app
