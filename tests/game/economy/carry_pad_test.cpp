#include "game/economy/carry_pad.h"

#include <gtest/gtest.h>

#include "game/monetization/ab_test_manager.h"
#include "platform/fake_publisher_sdk.h"
#include "player_pad_fixture.h"

namespace bistro::testing {
namespace {

class CarryPadTest : public PlayerPadFixture {};

// On the first restaurant nothing is for sale: each pad says why, keeps its
// collider off and refuses coins, from a pour and from a video alike.
TEST_F(CarryPadTest, OnTheFirstLevelBothPadsAreLockedWithTheirMessages) {
  CarryPad* carry = MakeCarry();
  CarryPad* speed = MakeSpeed();
  struct Case {
    CarryPad* pad;
    const char* message;
  } cases[] = {{carry, "Reach the next level"}, {speed, "下一关解锁等级"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(MessageShows(*c.pad->costCanvas, c.message)) << c.message;
    EXPECT_FALSE(ColliderOn(*c.pad)) << c.message;
    EXPECT_FALSE(c.pad->AddCoins(100, true));
    EXPECT_FALSE(c.pad->AddCoins(c.pad->GetAmountLeft(), false)) << "a video pays nothing either";
    EXPECT_EQ(c.pad->currIdx, 0);
    EXPECT_EQ(c.pad->amtLeft, 10);
    EXPECT_FALSE(Prefs::HasKey(c.pad->savePrefix + "amtLeft")) << "a refused payment writes nothing";
  }
}

// On level 3 a pad at step 1 takes coins up to step 3, shows each step's
// badge alone, then waits for level 4 with its message.
TEST_F(CarryPadTest, OnLevelThreeAPadAtStepOneSellsUpToStepThreeThenLocks) {
  SetLevelNumber(3);
  Prefs::SetInt("MainPlayerUpgradablecurrIdx", 1);
  MainPlayerUpgradable* pad = MakeCarry();
  ASSERT_EQ(pad->currIdx, 1);
  EXPECT_EQ(Shown(*pad), std::vector<int>{1});
  EXPECT_EQ(pad->amtLeft, 20) << "the next step's cost";
  EXPECT_TRUE(ColliderOn(*pad));
  EXPECT_EQ(pad->costCanvas->costText->text, "20");

  EXPECT_FALSE(pad->AddCoins(15, true));
  EXPECT_EQ(pad->amtLeft, 5);
  EXPECT_EQ(pad->costCanvas->costText->text, "5");
  EXPECT_TRUE(pad->AddCoins(5, true));
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(Shown(*pad), std::vector<int>{2});
  EXPECT_EQ(pad->GetStackSize(), 7);
  EXPECT_TRUE(pad->AddCoins(30, true));
  EXPECT_EQ(pad->currIdx, 3);
  EXPECT_EQ(pad->GetStackSize(), 8);
  EXPECT_EQ(Prefs::GetInt("MainPlayerUpgradablecurrIdx", -1), 3);

  EXPECT_FALSE(ColliderOn(*pad)) << "three steps on level 3: the next waits";
  EXPECT_TRUE(MessageShows(*pad->costCanvas, "Reach the next level"));
  EXPECT_FALSE(pad->AddCoins(40, true));
  EXPECT_EQ(pad->currIdx, 3);

  Restart(4);
  pad = MakeCarry();
  EXPECT_EQ(pad->currIdx, 3);
  EXPECT_TRUE(ColliderOn(*pad)) << "level 4 opens step 4";
  EXPECT_EQ(pad->amtLeft, 40);
}

// A part payment is saved and the next restaurant asks only the rest; a step
// bought on one level is owned on the next (the keys carry no level number).
TEST_F(CarryPadTest, StepsAndPartPaymentsCarryOverToTheNextRestaurant) {
  SetLevelNumber(1);
  MainPlayerUpgradable2* pad = MakeSpeed();
  EXPECT_TRUE(pad->AddCoins(10, true));
  EXPECT_EQ(pad->currIdx, 1);
  EXPECT_FALSE(ColliderOn(*pad)) << "one step on level 1";

  Restart(2);
  pad = MakeSpeed();
  EXPECT_EQ(pad->currIdx, 1) << "bought on level 1, owned on level 2";
  EXPECT_FALSE(pad->AddCoins(12, true));
  EXPECT_EQ(Prefs::GetInt("MainPlayerUpgrade2amtLeft", -1), 8);

  Restart(2);
  pad = MakeSpeed();
  EXPECT_EQ(pad->amtLeft, 8) << "restored, not the step's full cost";
  EXPECT_EQ(pad->costCanvas->costText->text, "8");
  EXPECT_FALSE(Prefs::HasKey("LVL1MainPlayerUpgrade2currIdx"));
  EXPECT_FALSE(Prefs::HasKey("LVL2MainPlayerUpgrade2amtLeft"));
}

// A saved value that cannot be right is read as the scene's, with a warning.
TEST_F(CarryPadTest, ABadSavedStepOrPriceFallsBackToTheScene) {
  SetLevelNumber(2);
  Prefs::SetInt("MainPlayerUpgradablecurrIdx", -4);
  Prefs::SetInt("MainPlayerUpgradableamtLeft", -7);
  MainPlayerUpgradable* pad = MakeCarry();
  EXPECT_EQ(pad->currIdx, 0);
  EXPECT_EQ(pad->amtLeft, 10);
}

TEST_F(CarryPadTest, ALevelFileWithoutStepsOrCapacitiesLeavesThePadDisarmed) {
  SetLevelNumber(3);
  for (const char* part : {"upgradeLevels is empty", "stackUpgrades is empty", "speedUpgrades is empty"})
    ExpectError(part);
  CarryPad* pad = CarryPadOf<MainPlayerUpgradable2>("MainPlayerUpgradable2", {}, {}, {});
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_FALSE(pad->AddCoins(10, true));
  EXPECT_EQ(pad->GetStackSize(), CarryPad::kFallbackStackSize);
  EXPECT_EQ(pad->GetSpeed(), CarryPad::kFallbackSpeed);
}

// With the fluidity switch (always on in this edition) the speeds are 2
// faster and step 0 walks at 7: 4, 4.5, 5 become 7, 6.5, 7.
TEST_F(CarryPadTest, TheFluiditySwitchRaisesTheSpeeds) {
  ASSERT_TRUE(ABTestManager::GameplayFluidity);
  SetLevelNumber(5);
  MainPlayerUpgradable2* pad =
      CarryPadOf<MainPlayerUpgradable2>("MainPlayerUpgradable2", {0, 10, 20}, {5, 6, 7}, {4, 4.5f, 5});
  EXPECT_EQ(pad->speedUpgrades, (std::vector<float>{7, 6.5f, 7}));
  pad->Load();  // a second load does not raise them again
  EXPECT_EQ(pad->speedUpgrades, (std::vector<float>{7, 6.5f, 7}));
  MainPlayerUpgradable* carry = MakeCarry();
  EXPECT_EQ(carry->speedUpgrades[0], 4) << "the carry pad's speeds are left alone";
}

// The carry-and-speed pad says what its next step gives and reports each step.
TEST_F(CarryPadTest, TheSpeedPadDescribesItsNextStepAndReportsEachStep) {
  FakePublisherSdk sdk;
  Publisher::Use(&sdk);
  SetLevelNumber(5);
  GameObject* label = world->CreateGameObject("Desc");
  // speeds after the switch: 7, 6.5, 6.5, 7, 7, 7.5; capacities 5, 5, 6, 6, 7, 7
  MainPlayerUpgradable2* pad = MakeSpeed();
  pad->descText = label->AddComponent<ui::Text>();
  label->GetComponent<ui::Text>()->text = "start";
  struct Case {
    int step;
    const char* text;
  } cases[] = {{0, "start"},  // 7 -> 6.5 is slower and 5 -> 5 no more: left alone
               {1, MainPlayerUpgradable2::kStackText},
               {2, MainPlayerUpgradable2::kSpeedText},
               {3, MainPlayerUpgradable2::kStackText},
               {4, MainPlayerUpgradable2::kSpeedText}};
  for (const Case& c : cases) {
    pad->currIdx = c.step;
    pad->Refresh();
    EXPECT_EQ(pad->descText->text, c.text) << "step " << c.step;
  }
  pad->currIdx = 1;
  pad->amtLeft = 20;
  EXPECT_TRUE(pad->AddCoins(20, true));
  ASSERT_FALSE(sdk.events.empty());
  EXPECT_EQ(sdk.events.back().value("name", ""), "MainPlayerUpgrade:Level 2");
  Publisher::Use(nullptr);
}

}  // namespace
}  // namespace bistro::testing
