/*
 * Works out a place from the target afresh and moves the object there, by a damped step or in one
 * jump. LateUpdate takes the place from Goal, but hands over to SnapToTarget while placed_ is
 * unset or smoothing is off. velocity_ carries the damping from frame to frame, and a snap clears
 * it.
 */
#include "engine/motion/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/motion/camera_room.h"
#include "engine/motion/room_view.h"
#include "engine/motion/smooth_damp.h"

namespace bistro {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vector3 SmoothFollow::Goal() const {
  Transform* t = target.Get();
  if (!t) return transform().position();
  const Camera* cam = view.Get();
  const CameraRoom* room = fitRoom && cam && !cam->orthographic ? CameraRoom::Around(t->position()) : nullptr;
  motion::ViewBox level;
  if (!room || !CameraRoom::Extent(level)) return t->position() + offset;
  const motion::ViewShape shape{cam->transform().rotation(), cam->fieldOfView,
                                static_cast<float>(Screen::width) / static_cast<float>(std::max(Screen::height, 1)),
                                roomMargin, minDistance};
  // With the camera 1 above and 3 behind this object, an eye of (5, 10, -20) sends the object to
  // (5, 9, -17).
  const Vector3 eye = motion::RoomViewPosition(shape, room->Box(), level, t->position());
  // The camera keeps its place under this object: move this object by where the camera has to go.
  return eye - (cam->transform().position() - transform().position());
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
  // Written as a negation so that a NaN frame time also stops here.
  if (!(dt > 0)) return;
  const Vector3 goal = Goal();
  if (!Finite(goal)) return;
  Vector3 next = motion::SmoothDamp(transform().position(), goal, velocity_, smoothDampTime, dt);
  // A non-finite step kept in the position and velocity_ would feed into the next frame's damping.
  if (!Finite(next)) {
    next = goal;
    velocity_ = math::kZero;
  }
  transform().SetPosition(next);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SmoothFollow)
