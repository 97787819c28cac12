/*
 * Reads a coin group's list in place and skips references to coins that are gone, so an emptied
 * group sums to 0 and has none left.
 */
#include "game/monetization/offer_coins.h"

#include "game/economy/coin_group.h"
#include "platform/publisher_sdk.h"

namespace bistro::offer_coins {

int Sum(const CoinGroup& group) {
  int sum = 0;
  for (const Ref<Coin>& c : group.coins)
    if (const Coin* coin = c.Get()) sum += coin->value;
  return sum;
}

bool Any(const CoinGroup& group) {
  for (const Ref<Coin>& c : group.coins)
    if (c.Get()) return true;
  return false;
}

void Event(const std::string& name) { Publisher::Current().TrackCustomEvent(name); }

}  // namespace bistro::offer_coins
