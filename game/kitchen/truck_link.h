// What the level registry knows of a delivery truck: the truck component
// implements ITruck (the unloader worker reads the trucks themselves).
#pragma once

namespace bistro {

class ITruck {
 public:
  virtual ~ITruck() = default;
};

}  // namespace bistro
