#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/gem_count.h"
#include "game/economy/player_profile.h"
#include "game/economy/star_count.h"
#include "game/register.h"

namespace bistro {

void RegisterEconomyComponents(ComponentRegistry& r) {
  r.Add<CoinCount>();
  r.Add<Coin>();
  r.Add<CoinGroup>();
  r.Add<PlayerProfile>();
  r.Add<GemCount>();
  r.Add<StarCount>();
}

}  // namespace bistro
