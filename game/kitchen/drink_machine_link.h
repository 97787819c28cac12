// What the level registry knows of a drink machine until the machine is
// built: the drink machine component implements IDrinkMachine, and the level
// finds it under its drink machine parents.
#pragma once

namespace bistro {

class IDrinkMachine {
 public:
  virtual ~IDrinkMachine() = default;
};

}  // namespace bistro
