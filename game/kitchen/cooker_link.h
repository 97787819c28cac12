// What the level registry knows of a cooker until the cooker is built: the
// cooker component implements ICooker, and the level finds it under its
// cooker parents.
#pragma once

namespace bistro {

class ICooker {
 public:
  virtual ~ICooker() = default;
};

}  // namespace bistro
