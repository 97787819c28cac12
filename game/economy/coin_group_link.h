// What the level asks of its starting coins until coin drops are built: the
// coin group component implements ICoinGroup. Marking a group as the initial
// coins makes its collection remember, per level, that they were taken.
#pragma once

namespace bistro {

class ICoinGroup {
 public:
  virtual ~ICoinGroup() = default;
  virtual void SetIsInitialCoions(bool value) = 0;  // its isInitialCoions
};

}  // namespace bistro
