// CustomerPositioning: the seat layout a table carries. Seat `index`
// (0-based) of a group of `customerCount`, as a world position.
//
// A table whose template has seats of its own (stools, chairs: the variants'
// `seats` list) puts each customer on one of them, on the ground below it;
// without seats the variant lays the group out by its formula.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace bistro {

class CustomerPositioning : public Component {
 public:
  virtual Vector3 GetCustomerPosition(int index, int customerCount) const = 0;

 protected:
  // The ground below seat `slot` of `seats` (wrapped round), or false when there are no live seats.
  // Seats inside this object are placed as on the table at full size, whatever its scale now.
  bool SeatGround(const std::vector<Ref<Transform>>& seats, int slot, Vector3& out) const;
};

}  // namespace bistro
