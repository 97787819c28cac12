// RoomView: where a perspective camera of a fixed rotation stands so that a
// whole room is in view, as near to a focus point as that allows.
//
// The camera keeps its rotation; only its position is chosen. In the camera's
// own axes (x right, y up, z forward) a point stays within the screen's width
// while |x| <= k z, which is linear in the camera's position: so the nearest
// place along the view axis that keeps every corner of the room across the
// width (and the height) has a closed form, and so has the sideways and
// vertical slack left at a given distance. Then, in that order:
//   1. every corner of the room's box lies inside the screen, `margin` in from
//      its edges (the camera backs off as far as that needs, and never comes
//      nearer the focus than `minDistance` along its view);
//   2. the screen's top and bottom stay on the level's box where the room
//      leaves room for that (the view does not slide past the level's walls);
//   3. the focus is as near the middle of the screen as 1 and 2 allow.
#pragma once

#include "engine/math/math.h"

namespace bistro::motion {

struct ViewBox {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
};

struct ViewShape {
  Quaternion rotation = math::kIdentity;
  float fieldOfView = 60;  // degrees, vertical
  float aspect = 1;        // width / height
  float margin = 0;        // fraction of half the screen kept clear around the room
  float minDistance = 0;   // the camera stays at least this far behind the focus, along its view
};

// The camera's position for `room` inside `level`, looking at `focus`.
Vector3 RoomViewPosition(const ViewShape& shape, const ViewBox& room, const ViewBox& level, const Vector3& focus);

}  // namespace bistro::motion
