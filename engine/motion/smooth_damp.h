// SmoothDamp: moves a value toward a goal like a critically damped spring,
// never overshooting it. `velocity` carries the motion from call to call;
// smoothTime is roughly the time it takes to reach the goal (smaller is
// faster). Uses the usual polynomial approximation of exp(-2 dt / smoothTime).
#pragma once

#include <limits>

#include "engine/math/math.h"

namespace bistro::motion {

inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// dt <= 0 leaves the value and the velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kNoSpeedLimit);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed = kNoSpeedLimit);

}  // namespace bistro::motion
