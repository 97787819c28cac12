/*
 * Sells carry levels and keeps the panel in step with the stored level. Both purchase paths, gems
 * at once and video through a callback, end in Upgrade, which writes the new level to Prefs, and
 * then in Refresh, which reads it back and redraws. The lock is checked when a purchase begins,
 * and again by Refresh to choose which group is visible.
 */
#include "game/economy/player_upgrade_booth.h"

#include <algorithm>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "game/economy/player_profile.h"
#include "game/kitchen/station_save.h"
#include "game/monetization/shop_manager_link.h"
#include "game/monetization/zendle_helper.h"

namespace bistro {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const Ref<ui::Text>& text, const std::string& s) {
  if (ui::Text* t = text.Get()) t->text = s;
}

}  // namespace

int PlayerUpgradeBooth::GetStackLevel() { return std::max(0, Prefs::GetInt(kStackLevelKey, 0)); }

void PlayerUpgradeBooth::Awake() {
  // The listeners capture a raw this, so their handles are kept for OnDestroy to remove them
  // before the booth goes away.
  if (ui::Button* gems = gemButton.Get()) gemListener_ = gems->onClick.AddListener([this] { BuyWithGems(); });
  if (ui::Button* rv = rvButton.Get()) rvListener_ = rv->onClick.AddListener([this] { BuyWithRV(); });
}

void PlayerUpgradeBooth::OnDestroy() {
  if (ui::Button* gems = gemButton.Get()) gems->onClick.RemoveListener(gemListener_);
  if (ui::Button* rv = rvButton.Get()) rv->onClick.RemoveListener(rvListener_);
}

void PlayerUpgradeBooth::OnEnable() { Refresh(); }
void PlayerUpgradeBooth::Start() { Refresh(); }

bool PlayerUpgradeBooth::IsLocked() const { return StationLevelNumber() < kUnlockLevel; }

void PlayerUpgradeBooth::Refresh() {
  // Must come before GetCost below, which prices from this field. A stored level of 2 shows "Level
  // 3", stack size 7 and a cost of 15.
  upgradeNum = GetStackLevel();
  if (IsLocked()) {
    SetActive(lockedGroup, true);
    SetActive(unlockedGroup, false);
    // Shows how many levels are still missing: at level number 7 the text says 3.
    SetText(lockedText, "解锁" + std::to_string(kUnlockLevel - StationLevelNumber()) + "更多餐厅");
    return;
  }
  SetActive(lockedGroup, false);
  SetActive(unlockedGroup, true);
  SetText(gemText, std::to_string(GetCost()));
  SetText(unlockedText, "Level " + std::to_string(upgradeNum + 1) + "\nStack size: " +
                            std::to_string(upgradeNum + kBaseStackSize));
}

void PlayerUpgradeBooth::BuyWithGems() {
  // A locked booth sells nothing, whatever presses its hidden button.
  if (IsLocked()) return Refresh();
  // The gems are taken before the level is granted, and a failed payment changes neither.
  if (PlayerProfile::Instance()->UseGems(GetCost()))
    Upgrade();
  else if (IShopManager* shop = IShopManager::Instance.Get())
    shop->ShowUI(false);
  Refresh();
}

void PlayerUpgradeBooth::BuyWithRV() {
  if (IsLocked()) return Refresh();
  // The video's result arrives through a callback, by which time the booth may be gone; the Ref is
  // checked then instead of using a raw this.
  Ref<PlayerUpgradeBooth> self(this);
  ZendleHelper::ShowUnPausedRewardedVideo(
      [self](bool rewarded) {
        if (PlayerUpgradeBooth* booth = self.Get()) booth->HandleRVReward(rewarded);
      },
      kRewardedType);
}

void PlayerUpgradeBooth::HandleRVReward(bool shouldReward) {
  if (shouldReward) Upgrade();
  Refresh();
}

void PlayerUpgradeBooth::Upgrade() {
  // Counts up from the stored level rather than the field, which may be out of date.
  upgradeNum = GetStackLevel() + 1;
  Prefs::SetInt(kStackLevelKey, upgradeNum);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PlayerUpgradeBooth)
