/*
 * Runs the coin offer around the `showing` flag. ShowUI() remembers the group and its payer and
 * opens the popup; a button then pays out through CollectCoinsCard(), and HideUI() clears the
 * flag. Closing passes a multiplier of 1, while the free, gem and video paths pass kMultiplier.
 * The group and payer stay remembered after closing, so the button entries test `showing` before
 * they pay.
 */
#include "game/monetization/rv_coins_ui_manager.h"

#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_group.h"
#include "game/economy/player_profile.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/items/main_player.h"
#include "game/levels/service_stats.h"
#include "game/monetization/offer_coins.h"
#include "game/monetization/shop_manager_link.h"
#include "game/presentation/popup_slide.h"

namespace bistro {
namespace {

// The listener holds a Ref instead of a raw pointer, so a click that arrives after the manager has
// gone does nothing. A button the scene leaves out is skipped.
void Wire(Ref<ui::Button>& button, Ref<RVCoinsUIManager> self, void (RVCoinsUIManager::*entry)()) {
  if (ui::Button* b = button.Get())
    b->onClick.AddListener([self, entry] {
      if (RVCoinsUIManager* m = self.Get()) (m->*entry)();
    });
}

void SetText(Ref<ui::Text>& text, int value) {
  if (ui::Text* t = text.Get()) t->text = std::to_string(value);
}

}  // namespace

void RVCoinsUIManager::Awake() {
  Instance = this;
  Ref<RVCoinsUIManager> self(this);
  Wire(rvButton, self, &RVCoinsUIManager::ShowRV);
  Wire(closeButton, self, &RVCoinsUIManager::Close);
  Wire(freeButton, self, &RVCoinsUIManager::BuyFree);
  Wire(gemsButton, self, &RVCoinsUIManager::BuyWithGems);
}

void RVCoinsUIManager::OnDestroy() {
  // If a newer manager has taken the slot, it keeps it.
  if (Instance.Get() == this) Instance = nullptr;
}

bool RVCoinsUIManager::ShowUI(CoinGroup& group, ICoinCollectReporter* payer) {
  GameObject* p = popup.Get();
  // Tested before anything is stored, so a refused call leaves the running offer's group and payer
  // untouched.
  if (showing || !p) return false;
  coinGroup = &group;
  table = payer;
  showing = true;
  const int sum = offer_coins::Sum(group);
  SetText(coinCountText, sum);
  SetText(multipliedCoinCountText, kMultiplier * sum);
  popup_slide::Open(*p);
  // Readiness is read once, at opening; this class does not show or hide the button again while
  // the popup is up.
  if (ui::Button* b = rvButton.Get()) b->gameObject().SetActive(SDKManager::IsAdReady(kPlacement, false));
  offer_coins::Event("ShowVIPCoinsMultiplier:");
  SDKManager::ShowInterstitial(kInterstitial, true, 0.5f);
  return true;
}

void RVCoinsUIManager::HideUI() {
  showing = false;
  if (GameObject* p = popup.Get()) popup_slide::Close(*p);
}

void RVCoinsUIManager::CollectCoinsCard(int multiplier) {
  CoinGroup* group = coinGroup.Get();
  if (!group || !offer_coins::Any(*group)) return;
  int shareValue = 0;
  for (const Ref<Coin>& c : group->coins)
    if (const Coin* coin = c.Get()) {
      shareValue = coin->value;
      break;
    }
  MainPlayer* cook = MainPlayer::Instance.Get();
  GameObject* card = coinCardPrefab.Get();
  if (multiplier > 1 && (!cook || !card))
    Log::Error("RVCoinsUIManager on '" + gameObject().Path() + "': no cook or no coin card template; extra shares lost");
  // The group itself is the first share, so the loop starts at 1. With one coin worth 40 and a
  // multiplier of 3, two cards worth 40 appear 1 and 2 units above the cook, and CollectAll()
  // below brings in the original 40, 120 in all.
  for (int share = 1; share < multiplier && cook && card; ++share) {
    const Vector3 at = cook->transform().position() + Vector3{0, 1, 0} * static_cast<float>(share);
    GameObject* made = world().Instantiate(*card, at, card->transform().rotation());
    Coin* coin = made ? made->GetComponent<Coin>() : nullptr;
    if (!coin) continue;
    coin->value = shareValue;
    ServiceStats::Of(world()).coinsDropped += shareValue;  // the offer pays this share out
    coin->Collect(true);  // straight into the cook: a share is never left on the floor
  }
  group->CollectAll(1);
  // The payer hears once per collection, whatever the multiplier.
  if (ICoinCollectReporter* payer = table.Get()) payer->ReportCoinCollected();
  if (multiplier == 1) SDKManager::ShowInterstitial(kInterstitial, false, 0.5f);
}

void RVCoinsUIManager::Close() {
  if (!showing) return;
  CollectCoinsCard(1);
  HideUI();
}

// The close button of the video's own group: the coins are taken plainly too.
void RVCoinsUIManager::CloseRV() { Close(); }

void RVCoinsUIManager::BuyFree() {
  if (!showing) return;
  CollectCoinsCard(kMultiplier);
  HideUI();
  offer_coins::Event("FreeVIPCoinsMultiplier");
  Prefs::SetInt(kUsedFreeKey, 1);
}

void RVCoinsUIManager::BuyWithGems() {
  if (!showing) return;
  PlayerProfile* profile = PlayerProfile::Instance();
  // A balance of 14 opens the shop and shows the tip, while 15 is enough. The early return leaves
  // the offer open, so the player can still choose another way out.
  if (!profile || profile->gems() < kGemsPrice) {
    if (IShopManager* shop = IShopManager::Instance.Get()) shop->ShowUI(false);
    KivoCanvas::ShowTips(kTipNoGems);
    return;
  }
  profile->UseGems(kGemsPrice);
  CollectCoinsCard(kMultiplier);
  HideUI();
  offer_coins::Event("BuyVIPCoinsMultiplier");
}

void RVCoinsUIManager::ShowRV() {
  if (!showing) return;
  Ref<RVCoinsUIManager> self(this);
  Ref<CoinGroup> group = coinGroup;
  SDKManager::ShowVideo(
      kPlacement,
      [self, group] {
        RVCoinsUIManager* m = self.Get();
        // The video can answer after the popup has closed or moved on to another group. Comparing
        // with the group captured at the press keeps a late answer from tripling the wrong coins.
        if (m && m->showing && m->coinGroup.Get() == group.Get()) m->HandleRVReward(true);
      },
      nullptr, nullptr, rvButton.Get(), "");
}

void RVCoinsUIManager::HandleRVReward(bool shouldReward) {
  if (!shouldReward || !showing) return;
  CollectCoinsCard(kMultiplier);
  offer_coins::Event("VIPCoinsMultiplier");
  HideUI();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RVCoinsUIManager)
