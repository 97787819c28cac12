#include "engine/motion/smooth_follow.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/motion/smooth_damp.h"

namespace bistro {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vector3 SmoothFollow::Goal() const {
  Transform* t = target.Get();
  return t ? t->position() + offset : transform().position();
}

void SmoothFollow::Start() {
  if (useStartOffset)
    if (Transform* t = target.Get()) offset = transform().position() - t->position();
}

void SmoothFollow::SnapToTarget() {
  velocity_ = math::kZero;
  if (!target) return;
  const Vector3 goal = Goal();
  if (Finite(goal)) transform().SetPosition(goal);
  placed_ = true;
}

void SmoothFollow::LateUpdate() {
  if (!target) return;
  if (!placed_ || !smooth) return SnapToTarget();
  const float dt = Time::deltaTime;
  if (!(dt > 0)) return;
  const Vector3 goal = Goal();
  if (!Finite(goal)) return;
  Vector3 next = motion::SmoothDamp(transform().position(), goal, velocity_, smoothDampTime, dt);
  if (!Finite(next)) {
    next = goal;
    velocity_ = math::kZero;
  }
  transform().SetPosition(next);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SmoothFollow)
