/*
 * Turns the walker's position, a goal and an optional navigation mesh into a ground direction and
 * speed for each frame. SetGoal and SetKeepOuts only store what is wanted and mark the plan as
 * stale; Steer checks for arrival, has Plan rebuild route_ when it is stale or old, drops corners
 * already reached and sends the direction to the next one through Turn. Plan compares the direct
 * route with detours round keep-outs, using Route to build each and Cost to price it. StickFrame
 * is separate and converts between such ground directions and stick pushes. Distances ignore
 * height throughout.
 */
#include "app/bot/bot_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path.h"
#include "game/items/joystick_math.h"

namespace bistro::app {
namespace {

float Length(const Vector2& v) { return std::hypot(v.x, v.y); }

// The y of the result holds the world's z, as it does in KeepOut's min and max.
Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

// The price of a detour the mesh cannot walk, far above a real route's. The direct route does not
// get it, because Route falls back to a straight line there, so Plan has a usable route to start
// from.
constexpr float kNoWay = 1e9f;

}  // namespace

// From (0, 0) to (4, 0) with an area from (1, -1) to (2, 1), the segment enters at t0 = 0.25 and
// leaves at t1 = 0.5, so the length inside is 0.25 * 4 = 1. Touching only a corner gives 0.
float CrossingLength(const Vector2& a, const Vector2& b, const KeepOut& area) {
  // Liang-Barsky: the part of a + t (b - a), t in [0, 1], inside the rectangle.
  const Vector2 d = b - a;
  float t0 = 0, t1 = 1;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - area.min.x, area.max.x - a.x, a.y - area.min.y, area.max.y - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it is either wholly outside it, or the edge sets no
    // limit. Skipping it also avoids a division by zero.
    if (std::abs(p[i]) < 1e-9f) {
      if (q[i] < 0) return 0;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return 0;
  }
  return (t1 - t0) * Length(d);
}

StickFrame StickFrame::Game() {
  return {joystick::ScreenToWorld({1, 0}), joystick::ScreenToWorld({0, 1})};
}

// At 90 degrees right is (0, -1) and up is (1, 0), so pushing up the screen walks along +x.
StickFrame StickFrame::FromYaw(float degrees) {
  const float r = degrees * math::kDeg2Rad;
  // Turning clockwise seen from above (left-handed, y up): forward (0, 1) goes to (sin, cos).
  return {{std::cos(r), -std::sin(r)}, {std::sin(r), std::cos(r)}};
}

// Solves right * s.x + up * s.y = world by Cramer's rule. Only pushes longer than 1 are scaled
// down; shorter ones keep their length, and with it the slower speed Steer asked for.
Vector2 StickFrame::ToStick(const Vector2& world) const {
  const float det = right.x * up.y - up.x * right.y;
  // Written as a negated comparison so that a NaN determinant is refused as well.
  if (!(std::abs(det) > 1e-6f) || !std::isfinite(world.x) || !std::isfinite(world.y)) return {0, 0};
  Vector2 s{(world.x * up.y - up.x * world.y) / det, (right.x * world.y - world.x * right.y) / det};
  const float len = Length(s);
  if (len > 1) s /= len;
  return s;
}

float BotSteering::FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A goal that moves in small steps is compared with its last position, not its first, so it can
// travel far without a new plan here; the regular replanning in Steer catches up with it. A goal
// farther off resets the plan but leaves heading_ alone, so the walk bends towards it.
void BotSteering::SetGoal(const Vector3& goal) {
  if (hasGoal_ && FlatDistance(goal, goal_) <= settings.sameGoalDistance) {
    goal_ = goal;
    if (!route_.empty()) route_.back() = goal;
    return;
  }
  goal_ = goal;
  hasGoal_ = true;
  arrived_ = false;
  planned_ = false;
  hasVia_ = false;
  route_.clear();
}

void BotSteering::Clear() {
  hasGoal_ = false;
  hasVia_ = false;
  arrived_ = false;
  planned_ = false;
  route_.clear();
  heading_ = {0, 0};
}

void BotSteering::Hold() {
  arrived_ = true;
  heading_ = {0, 0};
}

// Compares pair by pair, so the same areas in another order count as different. Costs have to
// match exactly; the tolerance is for edges only.
bool SameKeepOuts(const std::vector<KeepOut>& a, const std::vector<KeepOut>& b, float tolerance) {
  if (a.size() != b.size()) return false;
  auto near = [tolerance](const Vector2& p, const Vector2& q) {
    return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance;
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].cost != b[i].cost || !near(a[i].min, b[i].min) || !near(a[i].max, b[i].max)) return false;
  return true;
}

void BotSteering::SetKeepOuts(std::vector<KeepOut> areas) {
  // The old list is kept when the difference is small, so slow drift adds up against it until it
  // passes the tolerance and causes a new plan.
  if (SameKeepOuts(areas, keepOuts_)) return;
  keepOuts_ = std::move(areas);
  planned_ = false;
}

// With vias, a leg the mesh cannot walk gives kNoWay and leaves `out` half filled, so look at the
// cost before using the route. Otherwise `out` ends at the goal and is not empty, which Steer
// relies on.
float BotSteering::Route(const Vector3& at, const std::vector<Vector3>& vias, const NavMesh* nav,
                         std::vector<Vector3>& out) const {
  out.clear();
  const bool mesh = nav && nav->isBaked();
  auto leg = [&](const Vector3& from, const Vector3& to) {
    if (!mesh) {
      out.push_back(to);
      return true;
    }
    NavPath path;
    if (!nav->FindPath(from, to, path)) return false;
    // The first corner is where the walk starts; the last is the mesh's end.
    for (size_t i = 1; i < path.corners.size(); ++i) out.push_back(path.corners[i]);
    return true;
  };
  if (!vias.empty()) {
    Vector3 from = at;
    for (const Vector3& via : vias) {
      if (!leg(from, via)) return kNoWay;
      from = via;
    }
    if (!leg(from, goal_)) return kNoWay;
  } else if (!leg(at, goal_) && mesh) {
    out.clear();  // off the mesh: straight at the goal
  }
  // The goal itself (inside a station's volume, say) is walked into from the mesh's end.
  if (out.empty() || FlatDistance(out.back(), goal_) > 1e-3f) out.push_back(goal_);
  // The mesh's corners lie where a walker of its radius touches what it turns round: each
  // turn is taken a little wide, so the body does not catch on the corner.
  if (mesh && settings.cornerOffset > 0) {
    Vector2 prev = Flat(at);
    // The last point is left out, so the goal itself is not shifted. Walking from (0, 0) to (2, 0)
    // and on to (2, 2), the bisector is (-1, 1), and an offset of 0.2 moves the corner to about
    // (2.14, -0.14).
    for (size_t i = 0; i + 1 < out.size(); ++i) {
      const Vector2 c = Flat(out[i]), next = Flat(out[i + 1]);
      const Vector2 in = prev - c, on = next - c;
      const float li = Length(in), lo = Length(on);
      // Saved before the corner is moved, so the next turn is measured from the original corner
      // and the shifts do not build up.
      prev = c;
      if (li < 1e-3f || lo < 1e-3f) continue;
      const Vector2 bisector = in / li + on / lo;  // points into the turn, at what it turns round
      const float lb = Length(bisector);
      // The two directions cancel out when the path runs straight on, and there is no turn to
      // widen.
      if (lb < 1e-3f) continue;
      const Vector2 wide = c - bisector / lb * settings.cornerOffset;
      out[i].x = wide.x;
      out[i].z = wide.y;
    }
  }
  return Cost(at, out, nullptr);
}

// An area is charged once, however many legs cross it. With the default cost a 10 m route through
// one area comes to 35, so a clear detour of 14 m wins. The indices in `crossed` refer to
// activeKeepOuts_, and are appended without clearing.
float BotSteering::Cost(const Vector3& at, const std::vector<Vector3>& route, std::vector<size_t>* crossed) const {
  float length = 0;
  std::vector<bool> hit(activeKeepOuts_.size(), false);
  Vector2 from = Flat(at);
  for (const Vector3& corner : route) {
    const Vector2 to = Flat(corner);
    length += Length(to - from);
    for (size_t i = 0; i < activeKeepOuts_.size(); ++i)
      if (!hit[i] && CrossingLength(from, to, activeKeepOuts_[i]) > 0.05f) hit[i] = true;
    from = to;
  }
  float cost = length;
  for (size_t i = 0; i < hit.size(); ++i) {
    if (!hit[i]) continue;
    cost += activeKeepOuts_[i].cost > 0 ? activeKeepOuts_[i].cost : settings.crossingCost;
    if (crossed) crossed->push_back(i);
  }
  return cost;
}

void BotSteering::Plan(const Vector3& at, const NavMesh* nav) {
  planned_ = true;
  sincePlan_ = 0;
  // Has to be filled before the first Route call, because Cost reads it.
  activeKeepOuts_.clear();
  for (const KeepOut& k : keepOuts_)
    if (!k.Contains(Flat(at)) && !k.Contains(Flat(goal_))) activeKeepOuts_.push_back(k);
  std::vector<Vector3> best;
  float bestCost = Route(at, {}, nav, best);
  std::vector<size_t> crossed;
  Cost(at, best, &crossed);
  if (crossed.empty()) {
    hasVia_ = false;
    route_ = std::move(best);
    return;
  }
  // Round a corner, or two corners along one side, of what the straight route crosses; a way
  // through the corner already being walked to is kept at a small bonus, so the choice does
  // not flip between two near-equal ways.
  std::vector<std::vector<Vector3>> candidates;
  if (hasVia_) candidates.push_back({via_});
  const float m = settings.cornerMargin;
  const bool mesh = nav && nav->isBaked();
  // At most three areas are tried with up to eight ways each, which with the kept corner limits a
  // plan to 25 route searches besides the direct one.
  for (size_t n = 0; n < crossed.size() && n < 3; ++n) {
    const KeepOut& k = activeKeepOuts_[crossed[n]];
    Vector3 corner[4];
    bool onMesh[4];
    const Vector2 flat[4] = {{k.min.x - m, k.min.y - m}, {k.max.x + m, k.min.y - m}, {k.max.x + m, k.max.y + m},
                             {k.min.x - m, k.max.y + m}};  // round the rectangle: neighbours share a side
    for (int c = 0; c < 4; ++c) {
      corner[c] = {flat[c].x, at.y, flat[c].y};
      onMesh[c] = true;
      if (mesh) {
        NavMeshHit hit;
        // The corner is moved to the mesh point found within 0.6 of it; one with no mesh that near
        // is dropped, along with the pairs using it.
        onMesh[c] = nav->SamplePosition(corner[c], 0.6f, hit);
        if (onMesh[c]) corner[c] = hit.position;
      }
    }
    for (int c = 0; c < 4; ++c) {
      if (!onMesh[c]) continue;
      candidates.push_back({corner[c]});
      const int d = (c + 1) % 4;
      if (!onMesh[d]) continue;
      // Along the side from c to d, the nearer corner first.
      if (FlatDistance(at, corner[c]) <= FlatDistance(at, corner[d]))
        candidates.push_back({corner[c], corner[d]});
      else
        candidates.push_back({corner[d], corner[c]});
    }
  }
  bool viaChosen = false;
  Vector3 chosen{0, 0, 0};
  std::vector<Vector3> route;
  for (size_t i = 0; i < candidates.size(); ++i) {
    float cost = Route(at, candidates[i], nav, route);
    if (hasVia_ && FlatDistance(candidates[i].front(), via_) < 1e-3f) cost -= 1.0f;
    // If no detour is cheaper, the direct route stands and is walked straight through the areas it
    // crosses.
    if (cost < bestCost) {
      bestCost = cost;
      best = route;
      viaChosen = true;
      chosen = candidates[i].front();
    }
  }
  hasVia_ = viaChosen;
  via_ = chosen;
  route_ = std::move(best);
}

// Returns a unit direction and remembers it in heading_; Steer applies the speed afterwards. At
// 540 degrees per second a 1/60 s frame turns at most 9 degrees, so a right angle takes about ten
// frames. From standing, the wanted direction is taken at once.
Vector2 BotSteering::Turn(const Vector2& wanted, float dt) {
  const float wantedLen = Length(wanted);
  if (!(wantedLen > 1e-6f)) return heading_ = {0, 0};
  const Vector2 dir = wanted / wantedLen;
  const float headLen = Length(heading_);
  if (!(headLen > 1e-6f)) return heading_ = dir;
  const Vector2 head = heading_ / headLen;
  // The signed angle from cross and dot product, positive from x towards the second axis, which
  // lets copysign below pick the shorter way round.
  const float angle = std::atan2(head.x * dir.y - head.y * dir.x, head.x * dir.x + head.y * dir.y);
  const float maxTurn = settings.turnDegreesPerSecond * math::kDeg2Rad * std::max(0.0f, dt);
  // A reversal is taken at once: turning through it would walk a loop.
  if (std::abs(angle) <= maxTurn || std::abs(angle) > 0.75f * math::kPi) return heading_ = dir;
  const float a = std::copysign(maxTurn, angle);
  const float c = std::cos(a), s = std::sin(a);
  return heading_ = Vector2{head.x * c - head.y * s, head.x * s + head.y * c};
}

Vector2 BotSteering::Steer(const Vector3& at, const NavMesh* nav, float dt) {
  if (!hasGoal_) return heading_ = {0, 0};
  const float toGoal = FlatDistance(at, goal_);
  // Two radii keep the walker from starting and stopping at the edge: with the defaults, 0.5 m
  // from the goal it stays put if it had arrived, but keeps walking if it had not.
  if (arrived_) {
    if (toGoal <= settings.leaveRadius) return heading_ = {0, 0};
    arrived_ = false;
    planned_ = false;
  }
  if (toGoal <= settings.arriveRadius) {
    arrived_ = true;
    return heading_ = {0, 0};
  }
  sincePlan_ += std::max(0.0f, dt);
  // Done before planning, so that a corner already reached no longer gets the bonus that would
  // draw the route back to it.
  if (hasVia_ && FlatDistance(at, via_) <= settings.cornerRadius) hasVia_ = false;
  if (!planned_ || sincePlan_ >= settings.replanSeconds) Plan(at, nav);
  while (route_.size() > 1 && FlatDistance(at, route_.front()) <= settings.cornerRadius) route_.erase(route_.begin());

  const Vector3& next = route_.front();
  Vector2 wanted = Flat(next) - Flat(at);
  const float len = Length(wanted);
  if (!(len > 1e-6f)) return heading_ = {0, 0};
  wanted /= len;
  float speed = 1;
  // Only the last leg slows down, so passing near the goal on the way round something keeps full
  // speed. With the defaults, 0.5 m from the goal gives half speed.
  if (route_.size() == 1) speed = std::clamp(toGoal / settings.slowRadius, settings.minSpeed, 1.0f);
  return Turn(wanted, dt) * speed;
}

}  // namespace bistro::app
