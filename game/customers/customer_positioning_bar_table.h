// CustomerPositioningBarTable: seats in a row behind a bar, on the ground,
// distBehindBar behind the object's centre line, stepping sideways along its
// right axis (0, -0.25, -0.5 for three with the defaults).
// With `seats` (the stools along the bar, in a row) a group takes the stools
// in the middle of the row, side by side; one customer the middle stool.
#pragma once

#include "game/customers/customer_positioning.h"

namespace bistro {

class CustomerPositioningBarTable final : public CustomerPositioning {
  BISTRO_COMPONENT(CustomerPositioningBarTable)
 public:
  float distBehindBar = 1;
  float spacing = 0.5f;
  std::vector<Ref<Transform>> seats;  // the stools, left to right; empty: the row by `spacing`

  template <class V>
  void Fields(V& v) {
    v("distBehindBar", distBehindBar);
    v("spacing", spacing, kNonNegative);
    v("seats", seats);
  }

  Vector3 GetCustomerPosition(int index, int customerCount) const override;
};

}  // namespace bistro
