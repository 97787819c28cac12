/*
 * Spreads a group evenly round a table, on its chairs if SeatGround finds one, else on a circle at
 * ground height.
 */
#include "game/customers/customer_positioning_round_table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/transform.h"

namespace bistro {

Vector3 CustomerPositioningRoundTable::GetCustomerPosition(int index, int customerCount) const {
  const int count = std::max(1, customerCount);
  const int chairs = static_cast<int>(seats.size());
  // Scales the index to the chairs: with 4 chairs, 2 guests take 0 and 2, and 3 guests take 0, 1
  // and 3.
  if (Vector3 seat; SeatGround(seats, static_cast<int>(std::lround(static_cast<float>(index) * chairs / count)), seat))
    return seat;
  const float angle =
      static_cast<float>(index) / static_cast<float>(count) * 2.0f * math::kPi - kStartAngle;
  const Vector3 p = transform().position();
  return {p.x + radius * std::cos(angle), 0, p.z + radius * std::sin(angle)};
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerPositioningRoundTable)
