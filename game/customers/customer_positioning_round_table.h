// CustomerPositioningRoundTable: seats evenly round the object at `radius`,
// on the ground, the first at -30 degrees from the x axis.
// With `seats` (chairs evenly round the table, the first at -30 degrees) a
// group of n takes every (seats / n)-th chair, rounded: the ring's places as
// near as the chairs allow.
#pragma once

#include "game/customers/customer_positioning.h"

namespace bistro {

class CustomerPositioningRoundTable final : public CustomerPositioning {
  BISTRO_COMPONENT(CustomerPositioningRoundTable)
 public:
  static constexpr float kStartAngle = 0.5235988f;  // radians, subtracted

  float radius = 1;
  std::vector<Ref<Transform>> seats;  // the chairs, counter-clockwise seen from above; empty: the ring at `radius`

  template <class V>
  void Fields(V& v) {
    v("radius", radius, kNonNegative);
    v("seats", seats);
  }

  // A group of fewer than one is laid out as a group of one.
  Vector3 GetCustomerPosition(int index, int customerCount) const override;
};

}  // namespace bistro
