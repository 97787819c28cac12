// How the built-in player walks: a route over the navigation mesh turned,
// frame by frame, into the stick push a person would give.
//
// StickFrame is the game's turn from a stick push to a walk on the ground
// (MobileInput turns screen axes into world x and z with joystick::ScreenToWorld);
// the bot inverts it, so it pushes exactly where a person looking at the same
// camera would push.
//
// BotSteering follows the corners of a NavMesh::FindPath route to a goal,
// replanning now and then (the cook gets pushed, the mesh changes), and
// never wobbles: it stops inside an arrival radius and starts again only
// once pushed out beyond a larger one, slows down on the last metre, and
// turns its heading at a bounded rate, so a change of target bends the walk
// instead of jerking it.
//
// Keep-outs are ground rectangles the walk should not cross (a pile that would
// take or give something on the way): a route that crosses one is tried again
// round a corner, or two corners along a side, of each rectangle it crosses,
// and the shortest way, counting a crossing as a detour of its cost, is walked.
// Rectangles around the cook or the goal are not kept out of: it stands in the
// one and walks into the other. Turns round the mesh's corners are taken a
// little wide, so the cook's body does not catch on them.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace bistro {
class NavMesh;
}

namespace bistro::app {

// World (x, z) = right * stick.x + up * stick.y.
struct StickFrame {
  Vector2 right{1, 0};  // where a push to the right walks
  Vector2 up{0, 1};     // where a push up the screen walks

  // The game's own turn (joystick::ScreenToWorld).
  static StickFrame Game();
  // A camera turned `degrees` about the vertical axis: up the screen walks along that heading.
  static StickFrame FromYaw(float degrees);

  Vector2 ToWorld(const Vector2& stick) const { return right * stick.x + up * stick.y; }
  // The push that walks along `world` (x, z), limited to length 1; zero for a degenerate frame.
  Vector2 ToStick(const Vector2& world) const;
};

// A ground rectangle (x, z) the walk keeps out of.
struct KeepOut {
  Vector2 min{0, 0}, max{0, 0};
  float cost = 0;  // metres of walking a crossing counts as; 0: SteeringSettings::crossingCost
  bool Contains(const Vector2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const KeepOut&) const = default;
};

// Whether two lists of areas are the same up to `tolerance` metres on every edge: people
// who stay put still sway a little, and that alone is no reason to plan again.
bool SameKeepOuts(const std::vector<KeepOut>& a, const std::vector<KeepOut>& b, float tolerance = 0.05f);

// Length of the part of the segment a-b inside `area` (0 when it misses).
float CrossingLength(const Vector2& a, const Vector2& b, const KeepOut& area);

struct SteeringSettings {
  float arriveRadius = 0.35f;     // closer than this to the goal: arrived, stick released
  float leaveRadius = 0.9f;       // arrived until pushed farther than this
  float cornerRadius = 0.4f;      // a corner this close counts as passed
  float slowRadius = 1.0f;        // the last stretch to the goal is walked slower
  float minSpeed = 0.35f;         // ... but never slower than this
  float turnDegreesPerSecond = 540;
  float replanSeconds = 1.0f;     // the route is searched again this often
  float sameGoalDistance = 0.5f;  // a new goal this close to the old one keeps the route
  float cornerMargin = 0.3f;      // a detour passes this far outside a keep-out's corner
  float cornerOffset = 0.2f;      // a turn round a corner of the mesh is taken this much wider
  float crossingCost = 25;        // metres of walking a crossed keep-out counts as
};

class BotSteering {
 public:
  SteeringSettings settings;

  // Walks to `goal`; a goal close to the current one keeps the route and the arrival state.
  void SetGoal(const Vector3& goal);
  // No goal: the stick is released.
  void Clear();
  // Stops here, as if arrived, until the next SetGoal far enough away.
  void Hold();
  // The rectangles the next routes keep out of; a different set plans the route again.
  void SetKeepOuts(std::vector<KeepOut> areas);

  // The walk for this frame as a world (x, z) direction times speed (length at most 1).
  // `nav` may be null or unbaked: the cook then heads straight for the goal.
  Vector2 Steer(const Vector3& at, const NavMesh* nav, float dt);

  bool hasGoal() const { return hasGoal_; }
  bool arrived() const { return arrived_; }
  const Vector3& goal() const { return goal_; }
  // The corners still ahead, the goal last.
  const std::vector<Vector3>& route() const { return route_; }

  static float FlatDistance(const Vector3& a, const Vector3& b);

 private:
  void Plan(const Vector3& at, const NavMesh* nav);
  // A route from `at` to the goal through `vias` in turn and what it costs: its length plus
  // each crossed keep-out's cost (kNoWay-large when the mesh has no way).
  float Route(const Vector3& at, const std::vector<Vector3>& vias, const NavMesh* nav,
              std::vector<Vector3>& out) const;
  float Cost(const Vector3& at, const std::vector<Vector3>& route, std::vector<size_t>* crossed) const;
  Vector2 Turn(const Vector2& wanted, float dt);

  Vector3 goal_{0, 0, 0};
  bool hasGoal_ = false;
  bool arrived_ = false;
  bool planned_ = false;
  float sincePlan_ = 0;
  std::vector<Vector3> route_;
  std::vector<KeepOut> keepOuts_;
  std::vector<KeepOut> activeKeepOuts_;  // those around neither the cook nor the goal at the last plan
  bool hasVia_ = false;  // the route goes round a keep-out's corner not yet reached
  Vector3 via_{0, 0, 0};
  Vector2 heading_{0, 0};  // the direction walked last frame; zero when standing
};

}  // namespace bistro::app
