// ICharacterInput: the two-axis source that a walker reads each physics step.
// Values are in world space: horizontal along x (right), vertical along z
// (forward), each nominally in [-1, 1]; the walker clamps the pair's length to 1.
#pragma once

namespace bistro {

class ICharacterInput {
 public:
  virtual ~ICharacterInput() = default;
  virtual float GetHorizontalMovementInput() const = 0;
  virtual float GetVerticalMovementInput() const = 0;
  // Both axes at once: a source that works them out together reads its devices once.
  struct Axes {
    float horizontal = 0, vertical = 0;
  };
  virtual Axes GetMovementInput() const { return {GetHorizontalMovementInput(), GetVerticalMovementInput()}; }
  virtual bool IsJumpKeyPressed() const = 0;
};

}  // namespace bistro
