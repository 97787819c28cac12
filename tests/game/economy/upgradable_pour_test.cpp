// The main character pouring coins into an upgrade pad: after an upgrade it
// must step off and back on, at least a second later, before pouring resumes.
#include <gtest/gtest.h>

#include "game/economy/coin_count.h"
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/items/items_fixture.h"

namespace bistro::testing {
namespace {

class UpgradablePourTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    cook = Carrier(5, true);
    GameObject* g = world->CreateGameObject("Pad");
    g->AddComponent<SphereCollider>()->isTrigger = true;
    pad = g->AddComponent<Upgradable>();
    for (int cost : {0, 10, 50, 80}) {
      auto* lvl = world->CreateGameObject("Level", &g->transform())->AddComponent<UpgradeLevel>();
      lvl->cost = cost;
      lvl->root = world->CreateGameObject("Form", &g->transform());
      pad->upgradeLevels.emplace_back(lvl);
    }
    RunSeconds(1.2f);  // past the guard that follows enabling
    wallet->SetCount(1000);
  }
  Collider& Volume() { return *pad->GetComponent<Collider>(); }
  void Enter() { cook->OnTriggerEnter(Volume()); }
  void Leave() { cook->OnTriggerExit(Volume()); }
  // Stay steps until the pad reaches `idx`; false after `maxSteps`.
  bool StayUntilUpgraded(int idx, int maxSteps = 2000) {
    for (int i = 0; i < maxSteps && pad->currIdx < idx; ++i) Stay(cook, pad);
    return pad->currIdx >= idx;
  }

  CoinCount* wallet = nullptr;
  Player* cook = nullptr;
  Upgradable* pad = nullptr;
};

TEST_F(UpgradablePourTest, StandingOnThePadAfterAnUpgradePoursNothing) {
  Enter();
  ASSERT_TRUE(cook->isBuying);
  ASSERT_TRUE(StayUntilUpgraded(1));
  EXPECT_EQ(wallet->GetCoins(), 990);
  EXPECT_EQ(pad->amtLeft, 50);
  EXPECT_FALSE(cook->isBuying) << "the finished upgrade stops the pour";
  Stay(cook, pad, 300);
  EXPECT_EQ(pad->amtLeft, 50);

  // Off and straight back on: refused within the second after the upgrade.
  Leave();
  RunSeconds(0.5f);
  Enter();
  EXPECT_FALSE(cook->isBuying);
  Stay(cook, pad, 300);
  EXPECT_EQ(pad->amtLeft, 50);

  // Off and on again later: pouring resumes.
  Leave();
  RunSeconds(0.6f);
  Enter();
  EXPECT_TRUE(cook->isBuying);
  ASSERT_TRUE(StayUntilUpgraded(2));
  EXPECT_EQ(wallet->GetCoins(), 940);
}

}  // namespace
}  // namespace bistro::testing
