#include "game/customers/customer_positioning_bar_table.h"

#include "engine/core/component_impl.h"
#include "engine/core/transform.h"

namespace bistro {

Vector3 CustomerPositioningBarTable::GetCustomerPosition(int index, int customerCount) const {
  const Transform& t = transform();
  Vector3 base = t.position();
  base.y = 0;
  base -= t.forward() * distBehindBar;
  const float side = spacing * (spacing * static_cast<float>(index) * (1.0f - static_cast<float>(customerCount)) * 0.5f);
  return base + t.right() * side;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerPositioningBarTable)
