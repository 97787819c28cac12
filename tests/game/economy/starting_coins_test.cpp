// The level's starting coins: shown until the cook takes them, then never
// again on that level.
#include <gtest/gtest.h>

#include "coin_fixture.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace bistro::testing {
namespace {

class StartingCoinsTest : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    Floor();
    wallet = Wallet();
    Cook({-6, 0, 0});
    GameObject* managerObject = world->CreateGameObject("LevelManager");
    managerObject->SetActive(false);  // its number only; no level is built from templates
    levels = managerObject->AddComponent<LevelManager>();
    levels->levelNumber = 2;
    LevelManager::Instance = levels;
  }
  // A level with no open cooker or table and three starting coins placed under a group.
  CoinGroup* LevelWithStartingCoins() {
    GameObject* root = world->CreateGameObject("Level");
    root->SetActive(false);
    auto* level = root->AddComponent<Level>();
    GameObject* coins = world->CreateGameObject("StartCoins", &root->transform());
    for (int i = 0; i < 3; ++i) {
      MakeCoin({1.0f + i, 0.05f, 1}, 5)->transform().SetParent(&coins->transform(), true);
    }
    auto* group = coins->AddComponent<CoinGroup>();
    level->startCoins = coins;
    root->SetActive(true);
    RunFrames(3);  // the level decides on its third frame
    return group;
  }
  CoinCount* wallet = nullptr;
  LevelManager* levels = nullptr;
};

TEST_F(StartingCoinsTest, CollectingThemSavesTheFlagAndTheyAreNotShownAgainOnThatLevel) {
  CoinGroup* first = LevelWithStartingCoins();
  ASSERT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_TRUE(first->isInitialCoions);
  ASSERT_EQ(first->coins.size(), 3u);
  first->coins[2]->Triggered();
  EXPECT_EQ(Prefs::GetInt("InitialCoions_2", 0), 1);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 15);

  CoinGroup* again = LevelWithStartingCoins();
  EXPECT_FALSE(again->gameObject().activeSelf()) << "already collected on level 2";

  levels->levelNumber = 3;
  CoinGroup* next = LevelWithStartingCoins();
  EXPECT_TRUE(next->gameObject().activeSelf()) << "another level has its own";
}

}  // namespace
}  // namespace bistro::testing
