/*
 * Each call advances a critically damped spring by one step: the distance to the goal is capped,
 * the offset and velocity decay together, and a result past the goal is pinned to it. The float
 * and vector versions run the same steps. The caller keeps the velocity between calls, one for
 * each smoothed value.
 */
#include "engine/motion/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace bistro::motion {

namespace {

constexpr float kMinSmoothTime = 1e-4f;

// exp(-x) for the spring's decay; good to a fraction of a percent for the x of a frame.
float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  if (!(dt > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * dt);
  const float goal = target;
  // With smoothTime 0.2 and maxSpeed 5, the spring sees at most 1 unit of distance, however far
  // off the goal is.
  const float maxChange = maxSpeed * smoothTime;
  float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((goal - current > 0) == (out > goal)) {  // went past the goal
    out = goal;
    velocity = 0;
  }
  return out;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed) {
  if (!(dt > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * dt);
  const Vector3 goal = target;
  const Vector3 change = math::ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 shifted = current - change;
  const Vector3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  Vector3 out = shifted + (change + temp) * decay;
  // Positive only when the step ends beyond the goal along the line of approach; sideways drift
  // does not count.
  if (math::Dot(goal - current, out - goal) > 0) {  // went past the goal
    out = goal;
    velocity = math::kZero;
  }
  return out;
}

}  // namespace bistro::motion
