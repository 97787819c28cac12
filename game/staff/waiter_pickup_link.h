// Cookers and drink machines as the waiter will see them: the station
// components implement WaiterPickup once the waiter is built.
#pragma once

namespace bistro {

class WaiterPickup {
 public:
  virtual ~WaiterPickup() = default;
};

}  // namespace bistro
