// NavMeshObstacle: a box that agents keep out of. Enabling and disabling the
// component switches it on and off; moving the object moves it.
//
// carve on: the box (grown by the agent radius) is cut out of the mesh, so
// paths go around it, or stop before it when it closes the way.
// carve off: the box stands in the crowd as a row of still discs that agents
// steer around and cannot push through, but paths are planned as if it were
// not there (the way to use for something that moves often).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class NavMesh;

class NavMeshObstacle final : public Component {
  BISTRO_COMPONENT(NavMeshObstacle)
 public:
  Vector3 center{0, 0, 0};  // local to the object, scaled with it
  Vector3 size{1, 1, 1};
  bool carve = false;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("size", size, kNonNegative);
    v("carve", carve);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;

  // The box in the world: centre, half extents, turn about y (degrees).
  struct Box {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0, 0, 0};
    float yaw = 0;
    bool carve = false;
  };
  Box WorldBox() const;

  Box placed_;                   // the box as it stands on the mesh
  bool isPlaced_ = false;
  uint32_t carveRef_ = 0;        // tile cache obstacle, 0 when none
  struct Disc {
    int slot;
    Vector3 at;
  };
  std::vector<Disc> discs_;      // crowd slots when not carving
};

}  // namespace bistro
