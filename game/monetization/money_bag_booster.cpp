/*
 * Pays coinAmt straight into the wallet and the coinsEarned count, then scatters show coins round
 * the booster. Start may first replace the amount and its description.
 */
#include "game/monetization/money_bag_booster.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "game/economy/coin_count.h"
#include "game/levels/service_stats.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/booster_manager.h"

namespace bistro {

void MoneyBagBooster::Start() {
  if (!ABTestManager::TestingBoosterSet2) return;
  // Whole numbers from 50 to 99, as the upper bound is left out.
  coinAmt = Random::Range(50, 100);
  description = "Gives you " + std::to_string(coinAmt) + " free coins";
}

void MoneyBagBooster::GiveBooster() {
  // This overload blocks no name, so the kind can be drawn again at the next spawn.
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(0);
  // Straight in: the wallet keeps one pending amount, which the burst coins'
  // landings (worth 0) would overwrite before a delayed add came due.
  if (CoinCount* wallet = CoinCount::Instance.Get()) {
    wallet->AddCoins(coinAmt);
    ServiceStats::Of(world()).coinsEarned += coinAmt;
  }
  Coin* prefab = coinPrefab.Get();
  // Payment comes first, so without a prefab just the show is missing.
  if (!prefab) return;
  const Vector3 origin = transform().position();
  for (int i = 0; i < kBurstCoins; ++i) {
    const Vector3 offset{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    const Quaternion turn = math::Euler(Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f),
                                        Random::Range(-180.0f, 180.0f));
    Coin* coin = world().Instantiate(*prefab, origin + offset, turn);
    // Zeroed before Collect, so the landings pay nothing on top of coinAmt.
    coin->value = 0;
    coin->Collect(true);
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MoneyBagBooster)
