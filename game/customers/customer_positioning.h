// CustomerPositioning: the seat layout a table carries. Seat `index`
// (0-based) of a group of `customerCount`, as a world position.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class CustomerPositioning : public Component {
 public:
  virtual Vector3 GetCustomerPosition(int index, int customerCount) const = 0;
};

}  // namespace bistro
