/*
 * Turns one snapshot of the restaurant per frame into one stick push. Tick keeps the current
 * errand until ErrandDone says otherwise, then lets later stages override earlier ones: pad
 * handling or the steered walk, then stepping off piles when idle, then backing off. Start swaps
 * errands and resets the progress timers that Tick and PadEntry count up. An errand that makes no
 * progress passes through Avoid, whose keys ChooseErrand reads through memory_, and then becomes
 * Idle so that a later frame picks afresh.
 */
#include "app/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "game/levels/play_button.h"
#include "engine/input/input_feed.h"
#include "engine/nav/nav_mesh.h"

namespace bistro::app {
namespace {

// Fetching raw food at an empty truck bay: the truck is on its way.
bool WaitsForTruck(const Errand& e, const BotView& v) {
  if (e.kind != ErrandKind::FetchRaw) return false;
  // The refill food must match the errand's food, so standing at a bay that brings something else
  // still runs into the stall limit in Tick.
  for (const BotRawSource& s : v.rawSources)
    if (s.spot.name == e.spot.name) return s.refills && s.refillFood == e.food;
  return false;
}

const BotSpendTarget* FindPad(const BotView& v, const std::string& name) {
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.spot.name == name) return &s;
  return nullptr;
}

}  // namespace

Vector3 Bot::Goal() const { return errand_.spot.centre; }

bool Bot::Inside(const BotView& v) const {
  if (errand_.walkOver) return BotSteering::FlatDistance(v.cook, Goal()) <= settings.coinReach;
  if (errand_.kind == ErrandKind::Spend) return errand_.spot.Contains(v.cook, 0);  // well onto the pad
  // The margin asks for real overlap instead of a bare touch: with a cook radius of 0.5 and the
  // default 0.15, the reach handed to Contains is 0.35.
  return errand_.spot.Contains(v.cook, v.cookRadius - settings.insideMargin);
}

Vector2 Bot::KeepOutOfBins(const BotView& v, Vector2 walk) {
  bool near = false;
  if (v.carried == 0 || errand_.kind == ErrandKind::Dump) {
    binSide_ = 0;
    return walk;
  }
  // Each can in reach bends the walk left by the one before, so the order of the cans matters when
  // two stand close together.
  for (const BotSpot& bin : v.garbageCans) {
    const float reach = v.cookRadius + settings.binClearance;
    if (!bin.Contains(v.cook, reach)) continue;
    near = true;
    Vector2 away{v.cook.x - bin.centre.x, v.cook.z - bin.centre.z};
    const float len = std::hypot(away.x, away.y);
    away = len > 1e-4f ? away / len : Vector2{1, 0};
    // Positive when the walk heads into the can: with the cook east of it, away is (1, 0) and a
    // walk of (-1, 0) gives 1. Walks along or away from the can pass unchanged.
    const float inward = -(walk.x * away.x + walk.y * away.y);
    if (bin.Contains(v.cook, v.cookRadius)) {
      walk = away;  // already touching its edge: step out first
    } else if (inward > 0) {
      // Slide along the edge; the way round is picked once (the one nearer the walk's heading) and kept.
      const Vector2 side{-away.y, away.x};
      if (binSide_ == 0) binSide_ = walk.x * side.x + walk.y * side.y >= 0 ? 1.0f : -1.0f;
      walk = side * binSide_ * std::max(std::hypot(walk.x, walk.y), 0.5f);
    }
  }
  if (!near) binSide_ = 0;
  return walk;
}

Vector2 Bot::StepOffPiles(const BotView& v) const {
  std::vector<const BotSpot*> giving;
  for (const BotRawSource& r : v.rawSources) giving.push_back(&r.spot);
  for (const BotCooker& c : v.cookers) giving.push_back(&c.cookedPile);
  for (const BotDrinkMachine& d : v.drinkMachines) giving.push_back(&d.filledPile);
  for (const BotSpot* s : giving) {
    // The reach is wider than the one Inside uses, so an idle cook leaves with some room to spare.
    // The first pile found decides the direction, even if several overlap.
    if (!s->Contains(v.cook, v.cookRadius + settings.insideMargin)) continue;
    const Vector2 away{v.cook.x - s->centre.x, v.cook.z - s->centre.z};
    const float len = std::hypot(away.x, away.y);
    return len > 1e-4f ? away / len : Vector2{1, 0};
  }
  return {0, 0};
}

Vector2 Bot::KeepClearOfOthers(const BotView& v, Vector2 walk) {
  const float speed = std::hypot(walk.x, walk.y);
  // Leaves before the division below; written as a negated test so that a NaN speed leaves here
  // too.
  if (!(speed > 1e-4f)) return walk;
  const Vector2 heading = walk / speed;
  // The nearest person ahead within reach is walked round; the others wait their turn.
  const BotDisc* block = nullptr;
  float blockDist = 0;
  for (const BotDisc& o : v.others) {
    const Vector2 to{o.at.x - v.cook.x, o.at.z - v.cook.z};
    const float d = std::hypot(to.x, to.y);
    if (d < 1e-4f || d > v.cookRadius + o.radius + settings.othersClearance) continue;
    if (to.x * heading.x + to.y * heading.y <= 0) continue;  // behind or beside: no matter
    if (!block || d < blockDist) {
      block = &o;
      blockDist = d;
    }
  }
  if (!block) {
    otherSide_ = 0;
    return walk;
  }
  const Vector2 away = Vector2{v.cook.x - block->at.x, v.cook.z - block->at.z} / blockDist;
  const Vector2 side{-away.y, away.x};
  if (otherSide_ == 0) {
    // The side is picked once per encounter, since choosing it every frame could make the cook
    // dither. A side left by BackOff wins over the heading and is used up here.
    otherSide_ = nextOtherSide_ != 0 ? nextOtherSide_ : (walk.x * side.x + walk.y * side.y >= 0 ? 1.0f : -1.0f);
    nextOtherSide_ = 0;
  }
  // A pure sidestep at the walk's own speed. Forward motion returns once nobody within reach is
  // ahead.
  return side * otherSide_ * speed;
}

bool Bot::PadEntry(const BotView& v, const BotSpendTarget& pad, float dt) {
  const float radius = pad.spot.radius > 0 ? pad.spot.radius : (pad.spot.max.x - pad.spot.min.x) * 0.5f;
  const float touch = radius + v.cookRadius;  // closer than this the cook's body is in the pad's volume
  const float d = BotSteering::FlatDistance(v.cook, pad.spot.centre);
  // The gap between touching and clear keeps onPad_ from flickering at the rim. With a pad radius
  // of 1 and a cook radius of 0.5, the cook is on below 1.45 and off above 1.8 by default; in
  // between, the old state holds.
  const bool touching = d < touch - 0.05f;
  const bool clear = d > touch + settings.padClearance;
  // Stepping off or waiting makes no headway: never for longer than a stuck walk.
  auto noHeadway = [&] {
    if ((sinceHeadway_ += dt) < settings.stuckSeconds) return;
    ++timesStuck_;
    Avoid(errand_.Key());
    // The errand is Idle from here, so the Idle branch in Tick replaces whatever push PadEntry set
    // this frame.
    Start({}, v);
  };
  if (padName_ != pad.spot.name) {
    // A new pad: if the cook already stands on it, take that entry as made (no coins moving ends it).
    padName_ = pad.spot.name;
    onPad_ = touching;
    entryTaken_ = true;
    entryLevel_ = pad.level;
    steppingOff_ = false;
  }
  if (!onPad_ && touching) {
    onPad_ = true;
    // Readiness is latched at the moment of entry; the pad becoming ready later does not turn a
    // refused entry into a taken one.
    entryTaken_ = pad.ready;
    entryLevel_ = pad.level;
  } else if (onPad_ && clear) {
    onPad_ = false;
  }
  if (onPad_ && (!entryTaken_ || entryLevel_ != pad.level)) steppingOff_ = true;
  if (steppingOff_ && !onPad_) {
    // Off: the walk back on counts its headway afresh.
    steppingOff_ = false;
    // The best distance was reached near the pad, so without this reset the walk back would not
    // count as headway until it beat that.
    bestDistance_ = std::numeric_limits<float>::infinity();
    sinceHeadway_ = 0;
  }
  if (steppingOff_) {
    Vector2 away{v.cook.x - pad.spot.centre.x, v.cook.z - pad.spot.centre.z};
    const float len = std::hypot(away.x, away.y);
    // On the very centre there is no outward direction, so the cook retreats against its last
    // walk, or along x if it has none.
    away = len > 1e-4f ? away / len : -lastWalk_;
    if (!(std::hypot(away.x, away.y) > 1e-4f)) away = {1, 0};
    lastWalk_ = away;
    stick_ = stickFrame.ToStick(away);
    atPlace_ = false;
    stillFor_ = 0;
    noHeadway();  // pushed off and never getting clear
    return true;
  }
  if (!onPad_ && !pad.ready && d < touch + settings.padClearance + 0.5f) {
    // At the rim: the pad would refuse the cook now, so it waits.
    steering.Hold();
    atPlace_ = false;
    stillFor_ = 0;
    noHeadway();
    return true;
  }
  return false;
}

void Bot::BackOff() {
  backOffDir_ = -lastWalk_;
  backOffFor_ = settings.backOffSeconds;
  // Must run before otherSide_ is cleared: after passing on +1 the next try takes -1, and 0 leaves
  // the choice to the heading.
  nextOtherSide_ = otherSide_ != 0 ? -otherSide_ : 0;
  otherSide_ = 0;
}

void Bot::Avoid(const std::string& key) {
  // The two containers hold the same keys, one with the expiry and one for the policy; Tick
  // removes from both together. Avoiding a key again restarts its time.
  avoidUntil_[key] = clock_ + settings.avoidSeconds;
  memory_.avoid.insert(key);
}

void Bot::Start(const Errand& e, const BotView& v) {
  const bool same = e.Key() == errand_.Key() && e.kind != ErrandKind::Idle;
  errand_ = e;
  // The same key keeps its timers but takes the new fields. A pad that went up a level is chosen
  // again this way, with the new level and no restart.
  if (same) return;
  ++errandsStarted_;
  bestDistance_ = BotSteering::FlatDistance(v.cook, Goal());
  sinceHeadway_ = 0;
  stillFor_ = 0;
  atPlace_ = false;
  backedOff_ = false;
  if (e.kind == ErrandKind::Idle)
    steering.Clear();
  else
    steering.SetGoal(Goal());
}

bool Bot::TapPlay(World& world, float dt) {
  // The release reuses the stored point without looking for the button, which may be gone after
  // the press.
  if (tapDown_) {
    InputFeed::SetTouch(false, tapAt_);
    tapDown_ = false;
    tapPause_ = 2;
    return true;
  }
  if ((tapPause_ -= dt) > 0) return false;
  for (PlayButton* play : world.FindObjectsOfType<PlayButton>(false)) {
    auto* rect = play->GetComponent<ui::RectTransform>();
    if (!rect || !play->gameObject().activeInHierarchy()) continue;
    ui::LayoutUi(world);
    tapAt_ = rect->screenRect().center();
    InputFeed::SetTouch(true, tapAt_);
    tapDown_ = true;
    return true;
  }
  return false;
}

void Bot::Tick(World& world, float dt) {
  clock_ += dt;
  for (auto it = avoidUntil_.begin(); it != avoidUntil_.end();) {
    if (it->second <= clock_) {
      memory_.avoid.erase(it->first);
      it = avoidUntil_.erase(it);
    } else {
      ++it;
    }
  }

  const BotView view = SeeWorld(world, scene_);
  stick_ = {0, 0};
  // A frame that presses or releases ends here without feeding the stick; while merely pausing, a
  // zero stick is still fed.
  if (!view.hasCook && TapPlay(world, dt)) return;
  if (view.hasCook) {
    memory_.unwantedSeconds = view.carried > 0 && !CarriesWanted(view) ? memory_.unwantedSeconds + dt : 0;
    if (ErrandDone(errand_, view)) Start(ChooseErrand(view, memory_), view);
    if (errand_.kind == ErrandKind::CollectCoins) {
      // The coin may roll: follow the group's coin where it lies now.
      for (const BotCoinGroup& g : view.coinGroups)
        if (g.name == errand_.spot.name) errand_.spot.centre = errand_.spot.min = errand_.spot.max = g.at;
      steering.SetGoal(Goal());
    }

    const BotSpendTarget* pad = errand_.kind == ErrandKind::Spend ? FindPad(view, errand_.spot.name) : nullptr;
    // Forgetting the name makes a later return to the same pad start with fresh entry state.
    if (!pad) padName_.clear();
    if (pad && PadEntry(view, *pad, dt)) {
      // PadEntry set the push.
    } else if (errand_.kind != ErrandKind::Idle) {
      atPlace_ = Inside(view);
      if (atPlace_) {
        steering.Hold();
        const bool changed = view.carried != lastCarried_ || view.coins != lastCoins_;
        stillFor_ = changed ? 0 : stillFor_ + dt;
        if (stillFor_ >= settings.stallSeconds && WaitsForTruck(errand_, view)) {
          // Restarting the timer lets the cook wait at the bay without limit.
          stillFor_ = 0;
        } else if (stillFor_ >= settings.stallSeconds) {
          // Nothing happens here: the station will not take or give now.
          Avoid(errand_.Key());
          Start({}, view);
        }
      } else {
        stillFor_ = 0;
        // Bins are handled last so that a sidestep around a person cannot lead into one unchecked.
        const Vector2 walk = KeepOutOfBins(
            view, KeepClearOfOthers(view, steering.Steer(view.cook, world.FindSystem<NavMesh>(), dt)));
        if (std::hypot(walk.x, walk.y) > 1e-4f) lastWalk_ = walk / std::hypot(walk.x, walk.y);
        stick_ = stickFrame.ToStick(walk);
        const float d = BotSteering::FlatDistance(view.cook, Goal());
        // Small gains add up against the old best: from 5.0 with the default headway, 4.8 does not
        // count but 4.7 does.
        if (d < bestDistance_ - settings.headway) {
          bestDistance_ = d;
          sinceHeadway_ = 0;
        } else if ((sinceHeadway_ += dt) >= settings.stuckSeconds) {
          ++timesStuck_;
          Avoid(errand_.Key());
          Start({}, view);
          BackOff();
        } else if (!backedOff_ && sinceHeadway_ >= settings.stuckSeconds * 0.5f) {
          // With the default of 4 seconds this comes after 2. The next walking frame beats the
          // infinite best and zeroes the timer, so the retry gets its full 4 seconds.
          backedOff_ = true;
          BackOff();
          bestDistance_ = std::numeric_limits<float>::infinity();  // headway counts afresh from the new try
          const Vector3 goal = Goal();
          steering.Clear();
          steering.SetGoal(goal);
        }
      }
    }
    // Tested again instead of in an else, because the branches above may have just dropped the
    // errand.
    if (errand_.kind == ErrandKind::Idle) {
      steering.Clear();
      stick_ = stickFrame.ToStick(StepOffPiles(view));
    }
    // Backing off outlasts a change of errand and overrides pad and idle pushes alike.
    if (backOffFor_ > 0) {
      backOffFor_ -= dt;
      stick_ = stickFrame.ToStick(backOffDir_);
    }
    lastCarried_ = view.carried;
    lastCoins_ = view.coins;
  }
  InputFeed::SetStick(stick_);
}

}  // namespace bistro::app
