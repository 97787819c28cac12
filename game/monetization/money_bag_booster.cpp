#include "game/monetization/money_bag_booster.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "game/economy/coin_count.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/booster_manager.h"

namespace bistro {

void MoneyBagBooster::Start() {
  if (!ABTestManager::TestingBoosterSet2) return;
  coinAmt = Random::Range(50, 100);
  description = "Gives you " + std::to_string(coinAmt) + " free coins";
}

void MoneyBagBooster::GiveBooster() {
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(0);
  if (CoinCount* wallet = CoinCount::Instance.Get()) wallet->DelayedAddCoins(coinAmt, kWalletDelay);
  Coin* prefab = coinPrefab.Get();
  if (!prefab) return;
  const Vector3 origin = transform().position();
  for (int i = 0; i < kBurstCoins; ++i) {
    const Vector3 offset{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    const Quaternion turn = math::Euler(Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f),
                                        Random::Range(-180.0f, 180.0f));
    Coin* coin = world().Instantiate(*prefab, origin + offset, turn);
    coin->value = 0;
    coin->Collect(true);
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MoneyBagBooster)
