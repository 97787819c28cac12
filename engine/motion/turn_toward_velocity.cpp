/*
 * Turns a transform to face along a horizontal velocity, which Update measures from the change in
 * position or takes from a body.
 */
#include "engine/motion/turn_toward_velocity.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace bistro {

void TurnTowardVelocity::OnEnable() {
  if (!body) body = GetComponentInParent<Rigidbody>();
  // Seeded here so that movement made while disabled does not count as speed in the first Update.
  lastPos_ = transform().position();
  moved_ = math::kZero;
}

Vector3 TurnTowardVelocity::Velocity() const {
  Vector3 v = body ? body->velocity() : moved_;
  v.y = 0;
  return v;
}

void TurnTowardVelocity::Update() {
  const float dt = Time::deltaTime;
  const Vector3 pos = transform().position();
  if (dt > 0) moved_ = (pos - lastPos_) / dt;
  lastPos_ = pos;

  Transform* t = target ? target.Get() : &transform();
  const Vector3 v = Velocity();
  const float speed = math::Magnitude(v);
  // The speed <= 0 test guards the division below when minSpeed is 0.
  if (!std::isfinite(speed) || speed < minSpeed || speed <= 0 || dt <= 0) return;
  const Quaternion facing = math::LookRotation(v / speed);
  // At 900 degrees per second, a 0.02 s frame turns at most 18 degrees.
  t->SetRotation(turnSpeed > 0 ? math::RotateTowards(t->rotation(), facing, turnSpeed * dt) : facing);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::TurnTowardVelocity)
