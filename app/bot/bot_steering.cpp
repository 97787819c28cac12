/*
 * Turns a goal and the cook's position into a walk direction, one frame at a time. Steer does the
 * work: it settles arrival, has Plan search a route when there is none or the last is too old,
 * drops corners already reached, and sends the direction of the next one through Turn. SetGoal,
 * Clear and Hold only change the state Steer reads, so nothing moves until it is called.
 * StickFrame keeps no walking state and converts between world directions and stick pushes.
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

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

}  // namespace

StickFrame StickFrame::Game() {
  return {joystick::ScreenToWorld({1, 0}), joystick::ScreenToWorld({0, 1})};
}

StickFrame StickFrame::FromYaw(float degrees) {
  const float r = degrees * math::kDeg2Rad;
  // Turning clockwise seen from above (left-handed, y up): forward (0, 1) goes to (sin, cos).
  return {{std::cos(r), -std::sin(r)}, {std::sin(r), std::cos(r)}};
}

// Solves the two equations of ToWorld by Cramer's rule. At a yaw of 90 degrees right is (0, -1),
// up is (1, 0) and det is 1, so world (1, 0) gives stick (0, 1). The negated comparison also turns
// away a NaN determinant.
Vector2 StickFrame::ToStick(const Vector2& world) const {
  const float det = right.x * up.y - up.x * right.y;
  if (!(std::abs(det) > 1e-6f) || !std::isfinite(world.x) || !std::isfinite(world.y)) return {0, 0};
  Vector2 s{(world.x * up.y - up.x * world.y) / det, (right.x * world.y - world.x * right.y) / det};
  const float len = Length(s);
  if (len > 1) s /= len;
  return s;
}

float BotSteering::FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void BotSteering::SetGoal(const Vector3& goal) {
  // The comparison is with the last goal given, so a target creeping 0.3 m per call keeps its
  // route however far it gets in total.
  if (hasGoal_ && FlatDistance(goal, goal_) <= settings.sameGoalDistance) {
    goal_ = goal;
    if (!route_.empty()) route_.back() = goal;
    return;
  }
  goal_ = goal;
  hasGoal_ = true;
  arrived_ = false;
  planned_ = false;
  route_.clear();
}

void BotSteering::Clear() {
  hasGoal_ = false;
  arrived_ = false;
  planned_ = false;
  route_.clear();
  heading_ = {0, 0};
}

void BotSteering::Hold() {
  arrived_ = true;
  heading_ = {0, 0};
}

void BotSteering::Plan(const Vector3& at, const NavMesh* nav) {
  route_.clear();
  NavPath path;
  if (nav && nav->isBaked() && nav->FindPath(at, goal_, path)) {
    // The first corner is where the cook stands; the last is the mesh's end, and
    // the goal itself (inside a station's volume, say) is walked into from there.
    for (size_t i = 1; i < path.corners.size(); ++i) route_.push_back(path.corners[i]);
  }
  // Added even when no path was found, so the route is never empty after Plan and Steer can take
  // its front.
  route_.push_back(goal_);
  planned_ = true;
  sincePlan_ = 0;
}

Vector2 BotSteering::Turn(const Vector2& wanted, float dt) {
  const float wantedLen = Length(wanted);
  if (!(wantedLen > 1e-6f)) return heading_ = {0, 0};
  const Vector2 dir = wanted / wantedLen;
  const float headLen = Length(heading_);
  if (!(headLen > 1e-6f)) return heading_ = dir;
  const Vector2 head = heading_ / headLen;
  const float angle = std::atan2(head.x * dir.y - head.y * dir.x, head.x * dir.x + head.y * dir.y);
  // At 540 degrees per second and 60 frames per second this is 9 degrees a frame, so a right-angle
  // bend takes about ten frames.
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
  if (arrived_) {
    // Between the two radii the cook stays put if arrived and keeps walking if not, which stops
    // flicker at the edge.
    if (toGoal <= settings.leaveRadius) return heading_ = {0, 0};
    arrived_ = false;
    planned_ = false;
  }
  if (toGoal <= settings.arriveRadius) {
    arrived_ = true;
    return heading_ = {0, 0};
  }
  sincePlan_ += std::max(0.0f, dt);
  if (!planned_ || sincePlan_ >= settings.replanSeconds) Plan(at, nav);
  while (route_.size() > 1 && FlatDistance(at, route_.front()) <= settings.cornerRadius) route_.erase(route_.begin());

  const Vector3& next = route_.front();
  Vector2 wanted = Flat(next) - Flat(at);
  const float len = Length(wanted);
  if (!(len > 1e-6f)) return heading_ = {0, 0};
  wanted /= len;
  float speed = 1;
  // Only the last leg slows: 0.6 m from the goal gives speed 0.6 by default. The speed scales the
  // result alone; heading_ keeps length 1 for the next Turn.
  if (route_.size() == 1) speed = std::clamp(toGoal / settings.slowRadius, settings.minSpeed, 1.0f);
  return Turn(wanted, dt) * speed;
}

}  // namespace bistro::app
