// MoneyBagBooster: coinAmt coins into the wallet, with a burst of 30 coins
// flying into the cook for show (they are worth nothing).
#pragma once

#include "game/economy/coin.h"
#include "game/monetization/booster.h"

namespace bistro {

class MoneyBagBooster final : public Booster {
  BISTRO_COMPONENT(MoneyBagBooster)
 public:
  static constexpr int kBurstCoins = 30;
  static constexpr float kWalletDelay = 0.5f;  // the burst lands first

  int coinAmt = 50;
  Ref<Coin> coinPrefab;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("coinAmt", coinAmt, kNonNegative);
    v("coinPrefab", coinPrefab);
  }

  void Start() override;
  void GiveBooster() override;
};

}  // namespace bistro
