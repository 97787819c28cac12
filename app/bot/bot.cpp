#include "app/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "app/bot/bot_taps.h"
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

KeepOut Around(const BotSpot& s, float reach) {
  if (s.radius > 0) {
    const float r = s.radius + reach;
    return {{s.centre.x - r, s.centre.z - r}, {s.centre.x + r, s.centre.z + r}};
  }
  return {{s.min.x - reach, s.min.z - reach}, {s.max.x + reach, s.max.z + reach}};
}

constexpr float kPersonCrossing = 6;  // metres of walking that squeezing past a settled person counts as
constexpr float kPadCrossing = 3;     // and crossing a pad with coins in the wallet

// What the walk keeps out of: the unwanted volumes, each as wide as the cook touches it.
std::vector<KeepOut> KeepOutsFor(const BotView& v, const Errand& e) {
  std::vector<KeepOut> out;
  for (const BotSpot* s : UnwantedOnTheWay(v, e)) {
    out.push_back(Around(*s, v.cookRadius + 0.05f));
    // Crossing a pad only pays toward it early: a short way round, not a long one.
    if (s->radius > 0) out.back().cost = kPadCrossing;
  }
  // People who stay put: the mesh does not know them, and squeezing past them wedges the cook.
  for (const BotDisc& o : v.others)
    if (o.settled) {
      const float r = o.radius + v.cookRadius + 0.05f;
      out.push_back({{o.at.x - r, o.at.z - r}, {o.at.x + r, o.at.z + r}, kPersonCrossing});
    }
  return out;
}

// Every volume but the errand's own that exchanges with the cook, each as wide as the cook touches it.
std::vector<KeepOut> VolumesOtherThan(const BotView& v, const Errand& e) {
  std::vector<KeepOut> out;
  const float reach = v.cookRadius + 0.05f;
  auto add = [&](const BotSpot& s) {
    if (s.name != e.spot.name) out.push_back(Around(s, reach));
  };
  for (const BotRawSource& r : v.rawSources) add(r.spot);
  for (const BotCooker& c : v.cookers) {
    add(c.rawPile);
    add(c.cookedPile);
  }
  for (const BotDrinkMachine& d : v.drinkMachines) add(d.filledPile);
  for (const BotTable& t : v.tables) add(t.pool);
  for (const BotSpot& bin : v.garbageCans) add(bin);
  for (const BotSpendTarget& p : v.spendTargets) add(p.spot);
  return out;
}

const BotSpendTarget* FindPad(const BotView& v, const std::string& name) {
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.spot.name == name) return &s;
  return nullptr;
}

}  // namespace

Vector3 Bot::Goal() const { return standClear_ ? standAt_ : errand_.spot.centre; }

void Bot::PlaceStand(const BotView& v) {
  standClear_ = false;
  standOff_.clear();
  if (errand_.kind == ErrandKind::Idle || errand_.walkOver || errand_.spot.radius > 0) return;
  // A grid over where the cook counts as inside the volume; each point on the mesh (a pile's
  // tray leaves only its rim), off the people's places and clear of the keep-outs and, where
  // the volume has room, of every other volume that exchanges: standing in two piles at once
  // shares one rhythm between them.
  const BotSpot& s = errand_.spot;
  const float clearance = 0.1f;
  const float reach = v.cookRadius - settings.insideMargin - 0.02f;
  const bool mesh = nav_ && nav_->isBaked();
  std::vector<KeepOut> others = VolumesOtherThan(v, errand_);
  auto clearOf = [&](const std::vector<KeepOut>& areas, const Vector3& p) {
    for (const KeepOut& k : areas)
      if (KeepOut{k.min - Vector2{clearance, clearance}, k.max + Vector2{clearance, clearance}}.Contains({p.x, p.z}))
        return false;
    return true;
  };
  constexpr int kSteps = 11;
  std::vector<Vector3> points;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const float fx = static_cast<float>(i) / (kSteps - 1), fz = static_cast<float>(j) / (kSteps - 1);
      Vector3 p{s.min.x - reach + fx * (s.max.x - s.min.x + 2 * reach), s.centre.y,
                s.min.z - reach + fz * (s.max.z - s.min.z + 2 * reach)};
      if (!clearOf(keepOuts_, p)) continue;
      // Nor where someone stands or sits: the cook would only push against them.
      bool free = true;
      for (const BotDisc& o : v.others)
        if (BotSteering::FlatDistance(o.at, p) < o.radius + v.cookRadius + settings.othersClearance) free = false;
      if (!free) continue;
      if (mesh) {
        NavMeshHit hit;
        if (!nav_->SamplePosition(p, 0.5f, hit) || BotSteering::FlatDistance(hit.position, p) > 0.05f) continue;
        p.y = hit.position.y;
      }
      points.push_back(p);
    }
  for (const bool alone : {true, false}) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vector3& p : points) {
      if (alone && !clearOf(others, p)) continue;
      const float d = BotSteering::FlatDistance(v.cook, p);
      if (d < best) {
        best = d;
        standAt_ = p;
        standClear_ = true;
      }
    }
    if (standClear_) {
      if (alone) standOff_ = std::move(others);
      return;
    }
  }
}

bool Bot::Inside(const BotView& v) const {
  if (errand_.walkOver) return BotSteering::FlatDistance(v.cook, Goal()) <= settings.coinReach;
  if (errand_.kind == ErrandKind::Spend) return errand_.spot.Contains(v.cook, 0);  // well onto the pad
  if (!errand_.spot.Contains(v.cook, v.cookRadius - settings.insideMargin)) return false;
  // Where a part of the volume touches nothing unwanted (or nothing else at all), only there.
  if (standClear_)
    for (const std::vector<KeepOut>* areas : {&keepOuts_, &standOff_})
      for (const KeepOut& k : *areas)
        if (k.Contains({v.cook.x, v.cook.z})) return false;
  return true;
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
  // Piles that would fill idle hands, and tables: their seats are round them.
  std::vector<const BotSpot*> off;
  for (const BotRawSource& r : v.rawSources) off.push_back(&r.spot);
  for (const BotCooker& c : v.cookers) off.push_back(&c.cookedPile);
  for (const BotDrinkMachine& d : v.drinkMachines) off.push_back(&d.filledPile);
  for (const BotTable& t : v.tables) off.push_back(&t.pool);
  for (const BotSpot* s : off) {
    if (!s->Contains(v.cook, v.cookRadius + settings.insideMargin)) continue;
    const Vector2 away{v.cook.x - s->centre.x, v.cook.z - s->centre.z};
    const float len = std::hypot(away.x, away.y);
    return len > 1e-4f ? away / len : Vector2{1, 0};
  }
  // Someone walking by: out of their way.
  for (const BotDisc& o : v.others) {
    if (o.settled) continue;
    const Vector2 away{v.cook.x - o.at.x, v.cook.z - o.at.z};
    const float len = std::hypot(away.x, away.y);
    if (len < o.radius + v.cookRadius + settings.othersClearance) return len > 1e-4f ? away / len : Vector2{1, 0};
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
  const bool touching = d < touch - 0.05f;
  const bool clear = d > touch + settings.padClearance;
  // Stepping off or waiting makes no headway: never for longer than a stuck walk.
  auto noHeadway = [&] {
    if ((sinceHeadway_ += dt) < settings.stuckSeconds) return;
    ++timesStuck_;
    Avoid(errand_.Key());
    Start({}, v);
  };
  if (padName_ != pad.spot.name) {
    // A new pad: if the cook already stands on it, take that entry as made (no coins moving ends it).
    padName_ = pad.spot.name;
    onPad_ = touching;
    // A paid exit wants a fresh step onto it: standing there already, the cook steps off first.
    entryTaken_ = !(touching && pad.opens == BotOpens::Exit && pad.cost <= 0);
    entryLevel_ = pad.level;
    steppingOff_ = false;
  }
  if (!onPad_ && touching) {
    onPad_ = true;
    entryTaken_ = pad.ready;
    entryLevel_ = pad.level;
  } else if (onPad_ && clear) {
    onPad_ = false;
  }
  if (onPad_ && (!entryTaken_ || entryLevel_ != pad.level)) steppingOff_ = true;
  if (steppingOff_ && !onPad_) {
    // Off: the walk back on counts its headway afresh.
    steppingOff_ = false;
    bestDistance_ = std::numeric_limits<float>::infinity();
    sinceHeadway_ = 0;
  }
  if (steppingOff_) {
    Vector2 away{v.cook.x - pad.spot.centre.x, v.cook.z - pad.spot.centre.z};
    const float len = std::hypot(away.x, away.y);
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

void Bot::BackOff(const BotView& v) {
  // The way out: back the way it came unless that is blocked too (off the mesh, or into
  // someone), else the clearest way round, sideways before forwards into what stopped it.
  const Vector2 back = -lastWalk_;
  float best = std::numeric_limits<float>::infinity();
  backOffDir_ = back;
  constexpr int kWays = 16;
  for (int i = 0; i < kWays; ++i) {
    const float a = 2 * math::kPi * static_cast<float>(i) / kWays;
    const Vector2 d{std::cos(a), std::sin(a)};
    const Vector3 probe = v.cook + Vector3{d.x, 0, d.y} * 0.7f;
    float score = 1 - (d.x * back.x + d.y * back.y);  // 0 straight back, 2 straight on
    if (nav_ && nav_->isBaked()) {
      NavMeshHit hit;
      if (!nav_->SamplePosition(probe, 0.5f, hit) || BotSteering::FlatDistance(hit.position, probe) > 0.1f) score += 10;
    }
    for (const BotDisc& o : v.others)
      if (BotSteering::FlatDistance(o.at, probe) < o.radius + v.cookRadius + 0.1f) score += 5;
    if (score < best) {
      best = score;
      backOffDir_ = d;
    }
  }
  backOffFor_ = settings.backOffSeconds;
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
  if (same) return;
  ++errandsStarted_;
  keepOuts_ = KeepOutsFor(v, errand_);
  PlaceStand(v);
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

bool Bot::TapButtons(World& world, bool hasCook, float dt) {
  if (tapDown_) {
    InputFeed::SetTouch(false, tapAt_);
    tapDown_ = false;
    tapPause_ = kTapPause;
    return true;
  }
  if ((tapPause_ -= dt) > 0) return false;
  // A person glances at the screen now and then, not every frame: the rules scan the scene.
  tapPause_ = kTapLookSeconds;
  GameObject* button = ChooseTap(world, BotTapContext{hasCook});
  if (!button) return false;
  auto* rect = button->GetComponent<ui::RectTransform>();
  if (!rect) return false;
  ui::LayoutUi(world);
  tapAt_ = rect->screenRect().center();
  InputFeed::SetTouch(true, tapAt_);
  tapDown_ = true;
  ++taps_;
  return true;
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
  nav_ = world.FindSystem<NavMesh>();
  stick_ = {0, 0};
  if (TapButtons(world, view.hasCook, dt)) return;
  if (view.hasCook) {
    memory_.unwantedSeconds = view.carried > 0 && !CarriesWanted(view) ? memory_.unwantedSeconds + dt : 0;
    NoteService(view, memory_, dt);
    if (ErrandDone(errand_, view)) {
      Start(ChooseErrand(view, memory_), view);
      sinceChoice_ = 0;
    } else if ((sinceChoice_ += dt) >= settings.rethinkSeconds) {
      sinceChoice_ = 0;
      if (Errand next = ChooseErrand(view, memory_); Preempts(next, errand_, view)) Start(next, view);
    }
    if (std::vector<KeepOut> keep = KeepOutsFor(view, errand_); !SameKeepOuts(keep, keepOuts_)) {
      // What is in hand changed what to keep out of, and so maybe where to stand.
      keepOuts_ = std::move(keep);
      PlaceStand(view);
      if (errand_.kind != ErrandKind::Idle) steering.SetGoal(Goal());
    }
    steering.SetKeepOuts(keepOuts_);
    if (errand_.kind == ErrandKind::CollectCoins) {
      // The coin may roll: follow the group's coin where it lies now.
      for (const BotCoinGroup& g : view.coinGroups)
        if (g.name == errand_.spot.name) errand_.spot.centre = errand_.spot.min = errand_.spot.max = g.at;
      steering.SetGoal(Goal());
    }

    const BotSpendTarget* pad = errand_.kind == ErrandKind::Spend ? FindPad(view, errand_.spot.name) : nullptr;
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
          stillFor_ = 0;
        } else if (stillFor_ >= settings.stallSeconds) {
          // Nothing happens here: the station will not take or give now.
          Avoid(errand_.Key());
          Start({}, view);
        }
      } else {
        stillFor_ = 0;
        Vector2 steer = steering.Steer(view.cook, nav_, dt);
        if (steering.arrived() && standClear_) {
          // Stopped short of the stand point: the last bit is crept.
          const Vector2 rest{Goal().x - view.cook.x, Goal().z - view.cook.z};
          const float len = std::hypot(rest.x, rest.y);
          if (len > 0.02f) steer = rest / len * steering.settings.minSpeed;
        }
        const Vector2 walk = KeepOutOfBins(view, KeepClearOfOthers(view, steer));
        if (std::hypot(walk.x, walk.y) > 1e-4f) lastWalk_ = walk / std::hypot(walk.x, walk.y);
        stick_ = stickFrame.ToStick(walk);
        const float d = BotSteering::FlatDistance(view.cook, Goal());
        if (d < bestDistance_ - settings.headway) {
          bestDistance_ = d;
          sinceHeadway_ = 0;
        } else if ((sinceHeadway_ += dt) >= settings.stuckSeconds) {
          ++timesStuck_;
          Avoid(errand_.Key());
          Start({}, view);
          BackOff(view);
        } else if (!backedOff_ && sinceHeadway_ >= settings.stuckSeconds * 0.5f) {
          backedOff_ = true;
          BackOff(view);
          bestDistance_ = std::numeric_limits<float>::infinity();  // headway counts afresh from the new try
          const Vector3 goal = Goal();
          steering.Clear();
          steering.SetGoal(goal);
        }
      }
    }
    if (errand_.kind == ErrandKind::Idle) {
      steering.Clear();
      stick_ = stickFrame.ToStick(StepOffPiles(view));
    }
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
