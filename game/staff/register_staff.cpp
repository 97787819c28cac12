/*
 * Adds the waiter and the hint types, HelperBase itself included, to the registry.
 */
#include "game/register.h"
#include "game/staff/helper_base.h"
#include "game/staff/waiter.h"
#include "game/staff/waiter_helper.h"

namespace bistro {

void RegisterStaffComponents(ComponentRegistry& r) {
  r.Add<Waiter>();
  r.Add<HelperBase>();
  r.Add<WaiterHelper>();
}

}  // namespace bistro
