/*
 * Offers to triple the coins of one group by changing the value of the coins themselves, with no
 * extra coins made. ShowUI() stores the group and sets `showing`; Close() or the video's answer
 * then calls CollectCoins() and HideUI(), which clears the flag. A repeated press after that finds
 * the flag down and returns.
 */
#include "game/monetization/rv_offline_coins_canvas.h"

#include <string>

#include "engine/core/component_impl.h"
#include "game/economy/coin_group.h"
#include "game/edition/sdk_manager.h"
#include "game/monetization/offer_coins.h"
#include "game/presentation/popup_slide.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

void Wire(Ref<ui::Button>& button, Ref<RVOfflineCoinsCanvas> self, void (RVOfflineCoinsCanvas::*entry)()) {
  if (ui::Button* b = button.Get())
    b->onClick.AddListener([self, entry] {
      if (RVOfflineCoinsCanvas* m = self.Get()) (m->*entry)();
    });
}

void SetText(Ref<ui::Text>& text, int value) {
  if (ui::Text* t = text.Get()) t->text = std::to_string(value);
}

}  // namespace

void RVOfflineCoinsCanvas::Awake() {
  Instance = this;
  Ref<RVOfflineCoinsCanvas> self(this);
  Wire(rvButton, self, &RVOfflineCoinsCanvas::ShowRV);
  Wire(closeButton, self, &RVOfflineCoinsCanvas::Close);
}

void RVOfflineCoinsCanvas::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

bool RVOfflineCoinsCanvas::ShowUI(CoinGroup& group) {
  GameObject* p = popup.Get();
  // Checked before the group is stored, so a refusal does not disturb the offer already open.
  if (showing || !p) return false;
  coinGroup = &group;
  showing = true;
  const int sum = offer_coins::Sum(group);
  SetText(coinCountText, sum);
  SetText(multipliedCoinCountText, kMultiplier * sum);
  popup_slide::Open(*p);
  if (ui::Button* b = rvButton.Get())
    b->gameObject().SetActive(Publisher::Current().IsRewardedVideoAvailable(kPlacement));
  offer_coins::Event("ShowIdleCoinsMultiplier:");
  SDKManager::ShowInterstitial(kInterstitial, true, 0.5f);
  return true;
}

void RVOfflineCoinsCanvas::HideUI() {
  showing = false;
  if (GameObject* p = popup.Get()) popup_slide::Close(*p);
}

void RVOfflineCoinsCanvas::CollectCoins(int multiplier) {
  CoinGroup* group = coinGroup.Get();
  // With the group gone or empty there is nothing to collect and no interstitial, but the callers
  // still go on to close the popup.
  if (!group || !offer_coins::Any(*group)) return;
  // The value is set, not multiplied, which fits coins worth one. Five such coins show as 5 and 15
  // in the popup; a multiplier of 3 makes each worth 3, so 15 fly in, and a multiplier of 1 leaves
  // 5.
  for (const Ref<Coin>& c : group->coins)
    if (Coin* coin = c.Get()) coin->value = multiplier;
  group->CollectAll(1);
  if (multiplier == 1) SDKManager::ShowInterstitial(kInterstitial, false, 0.5f);
}

void RVOfflineCoinsCanvas::Close() {
  if (!showing) return;
  CollectCoins(1);
  HideUI();
}

// The close button of the video's own group: the coins are taken plainly too.
void RVOfflineCoinsCanvas::CloseRV() { Close(); }

void RVOfflineCoinsCanvas::ShowRV() {
  if (!showing) return;
  Ref<RVOfflineCoinsCanvas> self(this);
  Ref<CoinGroup> group = coinGroup;
  SDKManager::ShowVideo(
      kPlacement,
      [self, group] {
        RVOfflineCoinsCanvas* m = self.Get();
        // The answer counts if this same group is still on offer; one that comes after closing, or
        // during a later offer, pays nothing.
        if (m && m->showing && m->coinGroup.Get() == group.Get()) m->HandleRVReward(true);
      },
      nullptr, nullptr, rvButton.Get(), "");
}

void RVOfflineCoinsCanvas::HandleRVReward(bool shouldReward) {
  if (!shouldReward || !showing) return;
  CollectCoins(kMultiplier);
  offer_coins::Event("IdleCoinsMultiplier");
  HideUI();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RVOfflineCoinsCanvas)
