// PlayerUpgradeBooth: the town's stack booth, a menu panel that sells carry
// levels for gems (5 x level + 5) or a rewarded video once ten restaurants are
// done. Its level is stored under "player_stack_level"; the cook carries
// GetStackLevel() + 5 items at least (MainPlayer takes the larger of that and
// its carry pad's capacity). Too few gems open the shop.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace bistro {

class PlayerUpgradeBooth final : public Component {
  BISTRO_COMPONENT(PlayerUpgradeBooth)
 public:
  static constexpr const char* kStackLevelKey = "player_stack_level";
  static constexpr const char* kRewardedType = "UpgradeBooth";
  static constexpr int kUnlockLevel = 10;
  static constexpr int kBaseStackSize = 5;

  Ref<ui::Text> gemText;
  Ref<ui::Text> lockedText;
  Ref<ui::Text> unlockedText;
  Ref<ui::Button> rvButton;
  Ref<ui::Button> gemButton;
  Ref<GameObject> lockedGroup;
  Ref<GameObject> unlockedGroup;
  int upgradeNum = 0;

  template <class V>
  void Fields(V& v) {
    v("gemText", gemText);
    v("lockedText", lockedText);
    v("unlockedText", unlockedText);
    v("rvButton", rvButton);
    v("gemButton", gemButton);
    v("lockedGroup", lockedGroup);
    v("unlockedGroup", unlockedGroup);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // The stored booth level (a negative stored value reads as 0).
  static int GetStackLevel();
  // The carrying capacity the booth level gives: GetStackLevel() + 5.
  static int GetStackSize() { return GetStackLevel() + kBaseStackSize; }
  static int GetNextUpgradeLevel() { return kUnlockLevel; }

  void Refresh();
  int GetCost() const { return 5 * upgradeNum + 5; }
  // Below level 10: the level manager's number, else the saved one (the town has no level manager).
  bool IsLocked() const;
  void BuyWithGems();
  void BuyWithRV();
  void CloseRV() {}
  void HandleRVReward(bool shouldReward);
  void Upgrade();

 private:
  int gemListener_ = -1;
  int rvListener_ = -1;
};

}  // namespace bistro
