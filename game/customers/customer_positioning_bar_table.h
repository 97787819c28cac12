// CustomerPositioningBarTable: seats in a row behind a bar, on the ground,
// distBehindBar behind the object's centre line, stepping sideways along its
// right axis (0, -0.25, -0.5 for three with the defaults).
#pragma once

#include "game/customers/customer_positioning.h"

namespace bistro {

class CustomerPositioningBarTable final : public CustomerPositioning {
  BISTRO_COMPONENT(CustomerPositioningBarTable)
 public:
  float distBehindBar = 1;
  float spacing = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("distBehindBar", distBehindBar);
    v("spacing", spacing, kNonNegative);
  }

  Vector3 GetCustomerPosition(int index, int customerCount) const override;
};

}  // namespace bistro
