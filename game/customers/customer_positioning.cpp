#include "game/customers/customer_positioning.h"

namespace bistro {

bool CustomerPositioning::SeatGround(const std::vector<Ref<Transform>>& seats, int slot, Vector3& out) const {
  const int count = static_cast<int>(seats.size());
  if (count == 0) return false;
  const Transform* seat = seats[static_cast<size_t>(((slot % count) + count) % count)].Get();
  if (!seat) return false;
  // Where the seat stands on the table at its full size: a table that pops in
  // (scaled up from nothing when it is unlocked) already has its seats laid out.
  const Transform& table = transform();
  Vector3 local = seat->localPosition();
  const Transform* t = seat->parent();
  for (; t && t != &table; t = t->parent()) local = t->localPosition() + t->localRotation() * (t->localScale() * local);
  out = t ? table.position() + table.rotation() * local : seat->position();
  out.y = 0;
  return true;
}

}  // namespace bistro
