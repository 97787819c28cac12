/*
 * Stateless arithmetic that turns touch points into walking directions and drags the joystick's
 * centre along.
 */
#include "game/items/joystick_math.h"

#include <cmath>

namespace bistro::joystick {

Vector2 ScreenToWorld(const Vector2& screen) {
  // A push right, (1, 0), becomes about (0.87, -0.5).
  const Vector3 world = math::AngleAxis(kScreenTurnDegrees, math::kUp) * Vector3{screen.x, 0, screen.y};
  return {world.x, world.z};
}

Vector2 Deflection(const Vector2& touch, const Vector2& centre, float radius) {
  if (!(radius > 0)) return {0, 0};
  return ScreenToWorld((touch - centre) / radius);
}

Vector2 FollowCentre(const Vector2& touch, const Vector2& centre, float radius) {
  const Vector2 d = touch - centre;
  const float dist = std::sqrt(d.x * d.x + d.y * d.y);
  if (!(dist > radius) || !(radius > 0)) return centre;
  // With radius 50, centre (0, 0) and touch (80, 0), the centre moves to (30, 0).
  return touch - d / dist * radius;
}

}  // namespace bistro::joystick
