// CoinGroup: the batch of coins one payment dropped (or a level's starting
// coins). Touching any coin collects the whole batch, once. Table groups join
// AllCoinGroups, the groups that switching on the magnet pulls in; a group
// leaves the list when its object is destroyed.
//
// A group placed in a level adopts the coins among its children when it wakes.
// Collecting the starting coins saves "InitialCoions_" + level number = 1.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/static_state.h"
#include "game/economy/coin.h"
#include "game/economy/coin_group_collect_link.h"
#include "game/economy/coin_group_link.h"

namespace bistro {

class CoinGroup final : public Component, public ICoinGroup, public ICoinGroupCollect {
  BISTRO_COMPONENT(CoinGroup)
 public:
  static constexpr const char* kObjectName = "CoinGroup";
  static constexpr const char* kInitialCoinsKey = "InitialCoions_";
  static constexpr const char* kAdPlacement = "collectCoinGroup";

  static inline std::vector<Ref<CoinGroup>> AllCoinGroups;
  BISTRO_STATIC_RESET(CoinGroup::AllCoinGroups, Scene);

  std::vector<Ref<Coin>> coins;
  bool rewardedMultiplier = false;
  bool collected = false;
  bool isInitialCoions = false;
  bool destroyAfterCollect = false;

  template <class V>
  void Fields(V& v) {
    v("coins", coins);
    v("rewardedMultiplier", rewardedMultiplier);
    v("isInitialCoions", isInitialCoions);
    v("destroyAfterCollect", destroyAfterCollect);
  }

  // The payer's side: a new object named "CoinGroup" with a group on it.
  static CoinGroup* Create(World& world);
  // A copy of `coinTemplate` at `position`, paid by `payer` (may be null) and
  // added to this group; null, with a log line, when the template has no Coin.
  Coin* SpawnCoin(const GameObject& coinTemplate, const Vector3& position, ICoinCollectReporter* payer);

  void Awake() override;
  void OnDestroy() override;

  void AddCoin(Coin* c);
  void AddCoinGroupList();
  // Every member still there flies to the cook, its value times `multiplier`.
  void CollectAll(int multiplier);
  void CollectAllInSeconds(float t) override;
  void ShowAd();

  void SetIsInitialCoions(bool value) override { isInitialCoions = value; }
  bool ReachedByMagnet() const override;

  static std::string InitialCoinsKey(int levelNumber) { return kInitialCoinsKey + std::to_string(levelNumber); }

 private:
  Routine CollectAfter(float t);
};

}  // namespace bistro
