#include "game/register.h"

namespace bistro {

void RegisterStaffComponents(ComponentRegistry& r) {
  (void)r;
}

}  // namespace bistro
