/*
 * Keeps a shared list of enabled rooms, which OnEnable and OnDisable maintain. Queries walk it to
 * find the room nearest a point or the box around all rooms, computing each box afresh from its
 * transform.
 */
#include "engine/motion/camera_room.h"

#include <algorithm>
#include <limits>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace bistro {

motion::ViewBox CameraRoom::Box() const {
  // The position is the centre of the floor: x 10 with size.x 6 spans 7 to 13.
  const Vector3 at = transform().position();
  return {{at.x - size.x / 2, at.y, at.z - size.z / 2}, {at.x + size.x / 2, at.y + size.y, at.z + size.z / 2}};
}

const CameraRoom* CameraRoom::Around(const Vector3& point) {
  const CameraRoom* best = nullptr;
  float bestGap = std::numeric_limits<float>::infinity();
  for (const Ref<CameraRoom>& r : enabled_) {
    const CameraRoom* room = r.Get();
    if (!room) continue;
    const motion::ViewBox b = room->Box();
    // Zero within the span, else the distance to the nearer side; height plays no part.
    const float dx = std::max({b.min.x - point.x, 0.0f, point.x - b.max.x});
    const float dz = std::max({b.min.z - point.z, 0.0f, point.z - b.max.z});
    const float gap = dx * dx + dz * dz;
    // Strict, so among overlapping rooms the earliest enabled wins.
    if (gap < bestGap) best = room, bestGap = gap;
  }
  return best;
}

// With no live room, `out` stays untouched.
bool CameraRoom::Extent(motion::ViewBox& out) {
  bool any = false;
  for (const Ref<CameraRoom>& r : enabled_) {
    const CameraRoom* room = r.Get();
    if (!room) continue;
    const motion::ViewBox b = room->Box();
    out = any ? motion::ViewBox{glm::min(out.min, b.min), glm::max(out.max, b.max)} : b;
    any = true;
  }
  return any;
}

void CameraRoom::OnEnable() { enabled_.push_back(this); }

void CameraRoom::OnDisable() {
  // Also sweeps out dead references.
  std::erase_if(enabled_, [this](const Ref<CameraRoom>& r) { return !r || r.Get() == this; });
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CameraRoom)
