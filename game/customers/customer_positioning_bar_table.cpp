/*
 * Picks the stool for a guest from the middle of the row, or computes a place behind the bar when
 * SeatGround finds no live seat.
 */
#include "game/customers/customer_positioning_bar_table.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/transform.h"

namespace bistro {

Vector3 CustomerPositioningBarTable::GetCustomerPosition(int index, int customerCount) const {
  const int stools = static_cast<int>(seats.size());
  const int group = std::clamp(customerCount, 1, std::max(stools, 1));
  // With 5 stools, a group of 3 starts at (5 - 3) / 2 = 1 and takes stools 1 to 3.
  if (Vector3 seat; SeatGround(seats, (stools - group) / 2 + index, seat)) return seat;
  const Transform& t = transform();
  Vector3 base = t.position();
  base.y = 0;
  base -= t.forward() * distBehindBar;
  const float side = spacing * (spacing * static_cast<float>(index) * (1.0f - static_cast<float>(customerCount)) * 0.5f);
  return base + t.right() * side;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerPositioningBarTable)
