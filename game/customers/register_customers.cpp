#include "game/register.h"

namespace bistro {

void RegisterCustomersComponents(ComponentRegistry& r) {
  (void)r;
}

}  // namespace bistro
