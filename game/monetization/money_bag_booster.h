// MoneyBagBooster: coinAmt coins into the wallet at once, with a burst of 30
// coins flying into the cook for show (they are worth nothing).
#pragma once

#include "game/economy/coin.h"
#include "game/monetization/booster.h"

namespace bistro {

class MoneyBagBooster final : public Booster {
  BISTRO_COMPONENT(MoneyBagBooster)
 public:
  static constexpr int kBurstCoins = 30;

  int coinAmt = 50;
  Ref<Coin> coinPrefab;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("coinAmt", coinAmt, kNonNegative);
    v("coinPrefab", coinPrefab, kTemplate);
  }

  void Start() override;
  void GiveBooster() override;
};

}  // namespace bistro
