// MainPlayerUpgradable: the carry pad. Its steps raise the cook's carrying
// capacity (stackUpgrades); its speed list is read by nobody. Its keys are its
// object name + "currIdx" / "amtLeft". See CarryPad.
#pragma once

#include "game/economy/carry_pad.h"

namespace bistro {

class MainPlayerUpgradable final : public CarryPad {
  BISTRO_COMPONENT(MainPlayerUpgradable)
 public:
  static constexpr const char* kLockedMessage = "Reach the next level";

  template <class V>
  void Fields(V& v) {
    CarryFields(v);
  }

 protected:
  std::string SavePrefixFor() const override;
  const char* LockedMessage() const override { return kLockedMessage; }
};

}  // namespace bistro
