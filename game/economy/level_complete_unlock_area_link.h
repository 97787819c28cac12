// The level's exit pad implements this beside ICoinCollector: the main
// character that steps onto it gives it AddCoins(0, true) at once, and the
// pad decides what that does.
#pragma once

namespace bistro {

class ILevelCompleteUnlockArea {
 public:
  virtual ~ILevelCompleteUnlockArea() = default;
};

}  // namespace bistro
