// What the level registry knows of a delivery truck until the truck is built:
// the truck component implements ITruck.
#pragma once

namespace bistro {

class ITruck {
 public:
  virtual ~ITruck() = default;
};

}  // namespace bistro
