/*
 * Gathers dropped coins into one batch and sends the batch to the cook together. SpawnCoin and
 * Awake both fill the member list and point each coin back at its group. CollectAll then takes
 * effect once, whether it is called directly or through the CollectAllInSeconds coroutine.
 * Separately, a group that calls AddCoinGroupList is listed in AllCoinGroups, which
 * ReachedByMagnet consults, until OnDestroy removes it.
 */
#include "game/economy/coin_group.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/levels/level_manager.h"
#include "game/levels/service_stats.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"

namespace bistro {

CoinGroup* CoinGroup::Create(World& w) { return w.CreateGameObject(kObjectName)->AddComponent<CoinGroup>(); }

Coin* CoinGroup::SpawnCoin(const GameObject& coinTemplate, const Vector3& position, ICoinCollectReporter* payer) {
  const Coin* proto = coinTemplate.GetComponent<Coin>();
  if (!proto) {
    Log::Error("CoinGroup '" + gameObject().name + "': coin template '" + coinTemplate.name +
               "' has no Coin component; no coin dropped");
    return nullptr;
  }
  Coin* c = world().Instantiate(*proto, position, coinTemplate.transform().rotation());
  if (!c) return nullptr;
  c->table = payer;
  c->coinGroup = this;
  AddCoin(c);
  // Counts the coin at its dropped value, before CollectAll applies any multiplier.
  ServiceStats::Of(world()).coinsDropped += c->value;
  return c;
}

void CoinGroup::Awake() {
  for (Coin* c : GetComponentsInChildren<Coin>(true)) {
    // The coins field may already name a child. Listed twice, it would be multiplied twice in
    // CollectAll: with a multiplier of 3, a coin of 2 would end at 18 instead of 6.
    if (std::find(coins.begin(), coins.end(), Ref<Coin>(c)) == coins.end()) AddCoin(c);
    c->coinGroup = this;
  }
}

void CoinGroup::OnDestroy() {
  // Entries whose group no longer exists are swept out along with this one.
  std::erase_if(AllCoinGroups, [this](const Ref<CoinGroup>& g) { return !g.Get() || g.Get() == this; });
}

void CoinGroup::AddCoin(Coin* c) {
  if (!c) {
    Log::Warn("CoinGroup '" + gameObject().name + "': AddCoin got no coin; ignored");
    return;
  }
  coins.push_back(c);
}

void CoinGroup::AddCoinGroupList() {
  for (const Ref<CoinGroup>& g : AllCoinGroups)
    if (g.Get() == this) return;
  AllCoinGroups.push_back(this);
}

bool CoinGroup::ReachedByMagnet() const {
  return std::any_of(AllCoinGroups.begin(), AllCoinGroups.end(),
                     [this](const Ref<CoinGroup>& g) { return g.Get() == this; });
}

void CoinGroup::CollectAll(int multiplier) {
  if (collected) return;
  // Set before any coin starts its flight, so a second call, such as a delayed one arriving after
  // a touch, cannot multiply the values again.
  collected = true;
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticMedium();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCollectCoinSound();
  // A copy: a landing coin may be destroyed while we walk the list.
  const std::vector<Ref<Coin>> members = coins;
  for (const Ref<Coin>& ref : members) {
    Coin* c = ref.Get();
    if (!c) continue;
    c->value *= multiplier;
    c->Collect(true);
  }
  if (isInitialCoions)
    if (LevelManager* levels = LevelManager::Instance.Get()) Prefs::SetInt(InitialCoinsKey(levels->LevelNumber()), 1);
  if (destroyAfterCollect) world().Destroy(&gameObject());
}

void CoinGroup::CollectAllInSeconds(float t) { StartCoroutine("CollectAllInSeconds", CollectAfter(t)); }

Routine CoinGroup::CollectAfter(float t) {
  co_await WaitForSeconds(t);
  CollectAll(1);
}

void CoinGroup::ShowAd() { ZendleHelper::ShowUnPausedInterstitial([] {}, false, kAdPlacement); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CoinGroup)
