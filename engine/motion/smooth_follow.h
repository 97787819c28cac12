// SmoothFollow: keeps its object at a fixed offset from a target, catching up
// smoothly (a camera rig following the character).
//
// Runs in LateUpdate, after everything has moved this frame. The first frame
// with a target puts the object on its place at once (the character may have
// been placed at its spawn point in that frame); after that it closes the gap
// with SmoothDamp over smoothDampTime, or sits on the place every frame when
// `smooth` is off. A new target is followed from wherever the object is.
// With a paused game (no frame time) it stays where it is.
//
// With `fitRoom` and a perspective `view` camera under it, the place is not
// the target plus the offset but where that camera shows the whole room the
// target is in (CameraRoom, RoomView): it backs off until the room, walls and
// all, is in view, then follows the target only as far as the room and the
// level's extent allow. The view's screen shape is the screen's (Screen); without a
// room it falls back to the offset.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace bistro {

class SmoothFollow final : public Component {
  BISTRO_COMPONENT(SmoothFollow)
 public:
  Ref<Transform> target;
  float smoothDampTime = 0.2f;   // seconds; smaller follows faster
  bool smooth = true;
  Vector3 offset{0, 0, 0};       // world-space offset from the target
  bool useStartOffset = false;   // true: the offset becomes where it stands from the target at Start
  bool fitRoom = false;          // true: frame the target's room with `view` instead of using the offset
  Ref<Camera> view;              // the camera under this object that frames the room
  float roomMargin = 0.04f;      // fraction of half the screen kept clear around the room
  float minDistance = 12;        // the camera stays at least this far behind the target, along its view

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("smoothDampTime", smoothDampTime, kNonNegative);
    v("smooth", smooth);
    v("offset", offset);
    v("useStartOffset", useStartOffset);
    v("fitRoom", fitRoom);
    v("view", view);
    v("roomMargin", roomMargin, kNonNegative);
    v("minDistance", minDistance, kNonNegative);
  }

  // Where the object is heading: the target's position plus the offset, or
  // the place that frames the target's room.
  Vector3 Goal() const;
  // Puts the object on its place now and forgets the motion (after a teleport).
  void SnapToTarget();
  Vector3 velocity() const { return velocity_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 velocity_{0, 0, 0};
  bool placed_ = false;
};

}  // namespace bistro
