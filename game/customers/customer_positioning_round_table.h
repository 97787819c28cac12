// CustomerPositioningRoundTable: seats evenly round the object at `radius`,
// on the ground, the first at -30 degrees from the x axis.
#pragma once

#include "game/customers/customer_positioning.h"

namespace bistro {

class CustomerPositioningRoundTable final : public CustomerPositioning {
  BISTRO_COMPONENT(CustomerPositioningRoundTable)
 public:
  static constexpr float kStartAngle = 0.5235988f;  // radians, subtracted

  float radius = 1;

  template <class V>
  void Fields(V& v) {
    v("radius", radius, kNonNegative);
  }

  // A group of fewer than one is laid out as a group of one.
  Vector3 GetCustomerPosition(int index, int customerCount) const override;
};

}  // namespace bistro
