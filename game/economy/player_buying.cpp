// The carrier's buying branch: the main character standing on a coin sink
// pours coins from the wallet into it, faster the longer it stays.
//
// Each stay step shortens the pause between pours by 1/600 s (down to 0.04 s)
// and grows the amount per pour (coinsPerFrame) by 1/30, plus 1/15 above 2,
// 0.2 above 6 and 0.5 above 18 (judged after the 1/30). A pour moves the
// smallest of the sink's remaining amount, the balance and the truncated
// amount per pour, and sends one flying coin. Entering or leaving a sink
// starts the acceleration again.
#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/economy/coin_collector.h"
#include "game/economy/coin_count.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/economy/video_collector.h"
#include "game/edition/sdk_manager.h"
#include "game/items/item_pool.h"
#include "game/items/player.h"
#include "game/levels/service_stats.h"
#include "game/monetization/video_upgrade_manager.h"

namespace bistro {
namespace {

constexpr float kMinPourDelay = 0.04f;
constexpr float kPourDelayStep = 0.0016666667f;
constexpr float kBaseGrowth = 0.033333335f;

int WalletCoins() {
  CoinCount* wallet = CoinCount::Instance.Get();
  return wallet ? wallet->coinsCount : 0;
}

}  // namespace

void Player::BuyingEnter(GameObject& volume) {
  if (ICoinCollector* sink = volume.GetComponent<ICoinCollector>(); sink && sink->CanTrigger()) {
    isBuying = true;
    canUseCoin = true;
    buyingFrom = &volume;
    sink->EnterArea();
    spedUpUnlockDelay = unlockDelay;
    coinsPerFrame = 1;
    VideoUpgradeManager* offer = VideoUpgradeManager::Instance.Get();
    if (offer && sink->HasVideoUnlock() && WalletCoins() < sink->GetAmountLeft() &&
        SDKManager::IsAdReady(VideoUpgradeManager::kPlacement, false)) {
      Ref<Player> self(this);
      Ref<ICoinCollector> paid(sink);
      // Nothing pours while the offer is open; a refused offer leaves the pour alone.
      canUseCoin = !offer->ShowUI(
          [self, paid] {
            if (ICoinCollector* s = paid.Get()) {
              const int amount = s->GetAmountLeft();
              if (World* w = World::Current()) ServiceStats::Of(*w).coinsPaidForFree += amount;
              s->AddCoins(amount, false);
            }
            if (Player* p = self.Get()) {
              p->isBuying = false;
              p->canUseCoin = true;
            }
          },
          [self] {
            if (Player* p = self.Get()) p->canUseCoin = true;
          });
    } else if (dynamic_cast<LevelCompleteUnlockArea*>(sink)) {
      sink->AddCoins(0, true);
    }
  }
  if (IVideoCollector* pad = volume.GetComponent<IVideoCollector>(); pad && pad->CanTrigger()) {
    isBuying = true;
    buyingFrom = &volume;
    pad->EnterArea();
    spedUpUnlockDelay = unlockDelay;
  }
}

void Player::BuyingExit(GameObject& volume) {
  if (ICoinCollector* sink = volume.GetComponent<ICoinCollector>()) {
    isBuying = false;
    buyingFrom = nullptr;
    sink->LeaveArea();
    spedUpUnlockDelay = unlockDelay;
    coinsPerFrame = 1;
    if (!canUseCoin)
      if (VideoUpgradeManager* offer = VideoUpgradeManager::Instance.Get()) offer->HideUI();
  } else if (IVideoCollector* pad = volume.GetComponent<IVideoCollector>(); pad && !volume.GetComponent<ItemPool>()) {
    isBuying = false;
    buyingFrom = nullptr;
    pad->LeaveArea();
    spedUpUnlockDelay = unlockDelay;
  }
}

void Player::Pour(ICoinCollector& sink, GameObject& sinkObject) {
  unlockTimer -= Time::fixedDeltaTime;
  spedUpUnlockDelay = std::max(kMinPourDelay, spedUpUnlockDelay - kPourDelayStep);
  coinsPerFrame += kBaseGrowth;
  if (coinsPerFrame > 18)
    coinsPerFrame += 0.5f;
  else if (coinsPerFrame > 6)
    coinsPerFrame += 0.2f;
  else if (coinsPerFrame > 2)
    coinsPerFrame += 0.06666667f;
  buyingFrom = &sinkObject;
  if (SDKManager::TestMode) coinsPerFrame += 1;
  if (!TimerDue(unlockTimer)) return;

  CoinCount* wallet = CoinCount::Instance.Get();
  if (!wallet) return;
  const int amount = std::min({sink.GetAmountLeft(), wallet->coinsCount, math::TruncateToInt(coinsPerFrame)});
  if (!wallet->UseCoins(amount)) return;  // the pour stays due and is tried again next step
  if (sink.AddCoins(amount, true)) isBuying = false;
  unlockTimer = spedUpUnlockDelay;
  FlyCoinTo(sinkObject);
  adTrigger = hapticTrigger = buyingTrigger = true;
}

// One coin per pour, from above the carrier to the pad's centre at the sink's
// height; only sinks with a sphere collider (their pad) show it.
void Player::FlyCoinTo(GameObject& sinkObject) {
  SphereCollider* pad = sinkObject.GetComponent<SphereCollider>();
  GameObject* prefab = spendCoinPrefab.Get();
  if (!pad || !prefab) return;
  const Transform& sinkTransform = sinkObject.transform();
  const Vector3 target = sinkTransform.position() + sinkTransform.forward() * pad->center.z +
                         sinkTransform.right() * pad->center.x;
  GameObject* coin = world().Instantiate(*prefab, transform().position() + Vector3{0, 1, 0}, transform().rotation());
  if (!coin) return;
  Ref<GameObject> flying(coin);
  tween::NewSequence(*coin)
      .Append(tween::Move(coin->transform(), target + Vector3{0, 1.5f, 0}, 0.15f).SetEase(Ease::OutSine))
      .Append(tween::Move(coin->transform(), target, 0.1f).SetEase(Ease::InSine))
      .OnComplete([flying] {
        if (GameObject* g = flying.Get()) g->world().Destroy(g);
      });
}

}  // namespace bistro
