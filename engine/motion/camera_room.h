// CameraRoom: a room of a level as the camera follower sees it, a box on the
// floor that the view keeps whole (its walls included) while the followed
// object is in it. The union of the enabled rooms is the level's extent, which
// the view does not slide past.
//
// The box is axis-aligned: centred on its object's position on x and z,
// `size.x` wide and `size.z` deep, from the object's height up by `size.y`
// (the tallest wall). The object's rotation and scale are not used.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"
#include "engine/motion/room_view.h"

namespace bistro {

class CameraRoom final : public Component {
  BISTRO_COMPONENT(CameraRoom)
 public:
  Vector3 size{10, 2.5f, 10};  // width (x), wall height (y), depth (z), world units

  template <class V>
  void Fields(V& v) {
    v("size", size, kNonNegative);
  }

  motion::ViewBox Box() const;

  // The enabled room whose floor holds `point` (x and z), else the one nearest to it; none without rooms.
  static const CameraRoom* Around(const Vector3& point);
  // The box round every enabled room; false without rooms.
  static bool Extent(motion::ViewBox& out);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<Ref<CameraRoom>> enabled_;
  BISTRO_STATIC_RESET(CameraRoom::enabled_, Scene);
};

}  // namespace bistro
