// MainPlayerUpgradable2: the carry-and-speed pad. Each step raises the cook's
// carrying capacity or walking speed (stackUpgrades, speedUpgrades per step);
// descText says which the next step gives. Its keys carry the fixed prefix
// "MainPlayerUpgrade2". With the gameplay-fluidity switch every speed is 2
// faster and step 0 walks at 7. Each step is reported to the publisher SDK as
// "MainPlayerUpgrade:Level " + the new step. See CarryPad.
#pragma once

#include "engine/ui/text.h"
#include "game/economy/carry_pad.h"

namespace bistro {

class MainPlayerUpgradable2 final : public CarryPad {
  BISTRO_COMPONENT(MainPlayerUpgradable2)
 public:
  static constexpr const char* kSavePrefix = "MainPlayerUpgrade2";
  static constexpr const char* kLockedMessage = "下一关解锁等级";
  static constexpr const char* kSpeedText = "<b>升级人物:</b> \n<i>速度+1</i>";
  static constexpr const char* kStackText = "<b>升级人物:</b> \n<i>负重+1</i>";
  static constexpr const char* kEventPrefix = "MainPlayerUpgrade:Level ";
  static constexpr float kFluidSpeedBonus = 2;
  static constexpr float kFluidFirstSpeed = 7;

  Ref<ui::Text> descText;

  template <class V>
  void Fields(V& v) {
    CarryFields(v);
    v("descText", descText);
  }

  int GetNextStackSize() const { return StackAt(currIdx + 1); }
  float GetNextSpeed() const { return SpeedAt(currIdx + 1); }
  int GetUpgradeLevel() const { return currIdx; }

 protected:
  std::string SavePrefixFor() const override { return kSavePrefix; }
  const char* LockedMessage() const override { return kLockedMessage; }
  bool UsesSpeeds() const override { return true; }
  void OnLoaded() override;
  void OnRefresh() override;
  void OnUpgraded() override;

 private:
  bool fluidApplied_ = false;  // the speeds are raised once, however often it loads
};

}  // namespace bistro
