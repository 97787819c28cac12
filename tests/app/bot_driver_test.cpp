// The driver's own decisions, on a cook that stands where the test puts it.
#include "app/bot/bot.h"

#include <cmath>

#include <gtest/gtest.h>

#include "bot_fixture.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_sampler.h"

namespace bistro::testing {
namespace {

using app::ErrandKind;

class BotDriverTest : public BotFixture {
 protected:
  void SetUp() override {
    BotFixture::SetUp();
    world->GetSystem<InputSampler>();
  }
  void Ticks(app::Bot& bot, float seconds) {
    for (float t = 0; t < seconds; t += kStep) bot.Tick(*world, kStep);
  }
  Vector2 Walk(const app::Bot& bot) const { return bot.stickFrame.ToWorld(bot.stick()); }
};

TEST_F(BotDriverTest, ThePushReachesTheGameAsTheStick) {
  CookAt({0, 0, 0});
  CoinsAt({0, 0, 6});
  app::Bot bot;
  bot.Tick(*world, kStep);
  RunFrames(1);
  EXPECT_NEAR(Input::stick().x, bot.stick().x, 1e-5f);
  EXPECT_NEAR(Input::stick().y, bot.stick().y, 1e-5f);
  EXPECT_GT(Walk(bot).y, 0.99f) << "toward the coins, straight along +z";
}

TEST_F(BotDriverTest, AnErrandWithNoHeadwayIsDroppedAndItsPlaceAvoided) {
  MainPlayer* cook = CookAt({0, 0, 0});  // no walker: pushing gets it nowhere
  CoinsAt({0, 0, 5});
  CoinsAt({0, 0, -9});
  app::Bot bot;
  bot.Tick(*world, kStep);
  const std::string first = bot.errand().Key();
  // Half the time to a back-off and a new try, then the whole time again.
  Ticks(bot, 1.5f * bot.settings.stuckSeconds + bot.settings.backOffSeconds);
  EXPECT_EQ(bot.timesStuck(), 1);
  EXPECT_EQ(bot.memory().avoid.count(first), 1u);
  EXPECT_EQ(bot.errand().kind, ErrandKind::CollectCoins);
  EXPECT_NE(bot.errand().Key(), first) << "the other group now";
  EXPECT_LT(Walk(bot).y, 0);

  // The avoided place is tried again once its time is up.
  cook->transform().SetPosition({0, 0, 4});
  Ticks(bot, bot.settings.avoidSeconds);
  EXPECT_EQ(bot.memory().avoid.count(first), 0u);
}

TEST_F(BotDriverTest, StandingAtAStationThatDoesNothingEndsTheErrand) {
  CookAt({0, 0, 0});
  Carry(FoodType::Burger, ItemType::Cooked, 1);
  TableAt("Table", {0.5f, 0, 0})->orders[Menu(FoodType::Burger)] = 1;  // the cook stands in its pool
  app::Bot bot;
  bot.Tick(*world, kStep);
  ASSERT_EQ(bot.errand().kind, ErrandKind::Serve);
  EXPECT_TRUE(bot.atPlace());
  EXPECT_EQ(bot.stick().x, 0);
  EXPECT_EQ(bot.stick().y, 0);
  Ticks(bot, bot.settings.stallSeconds + 0.2f);  // nothing runs the exchange here
  EXPECT_NE(bot.errand().kind, ErrandKind::Serve);
  EXPECT_EQ(bot.memory().avoid.count("serve Table/Pool"), 1u);
}

TEST_F(BotDriverTest, AtAnEmptyTruckBayItWaitsForTheTruck) {
  CookAt({0, 0, 0});
  Cooker* cooker = CookerAt("BurgerCooker", FoodType::Burger, {0, 0, 9}, 0);
  ItemPool* bay = Pile("Bay", {0.5f, 0, 0}, PoolType::Source, ItemType::Raw, 20);
  auto* truck = world->CreateGameObject("Truck")->AddComponent<Truck>();
  truck->unloadedRawStack = bay->stack;
  truck->rawItemPrefab = cooker->rawItemPrefab;
  app::Bot bot;
  Ticks(bot, 3 * bot.settings.stallSeconds);
  EXPECT_EQ(bot.errand().kind, ErrandKind::FetchRaw);
  EXPECT_TRUE(bot.atPlace());
  EXPECT_TRUE(bot.memory().avoid.empty());
}

TEST_F(BotDriverTest, WithNothingToDoItStepsOffAPileThatWouldFillItsHands) {
  CookAt({0, 0, 0});
  Cooker* c = CookerAt("BurgerCooker", FoodType::Burger, {-2.5f, 0, 0}, 8, 3);  // cooked pile at x = -0.5
  ASSERT_EQ(c->cookedStack->transform().position().x, -0.5f);
  app::Bot bot;
  bot.Tick(*world, kStep);
  EXPECT_EQ(bot.errand().kind, ErrandKind::Idle);
  EXPECT_GT(Walk(bot).x, 0.99f) << "away from the pile's centre";

  GetCook()->transform().SetPosition({3, 0, 0});
  bot.Tick(*world, kStep);
  EXPECT_EQ(bot.stick().x, 0) << "off the pile it stands still";
  EXPECT_EQ(bot.stick().y, 0);
}

TEST_F(BotDriverTest, APersonInTheWayIsWalkedRound) {
  CookAt({0, 0, 0});
  CoinsAt({0, 0, 8});
  GameObject* customer = world->CreateGameObject("Customer");
  customer->transform().SetPosition({0, 0, 0.9f});  // straight ahead, within reach
  customer->AddComponent<CapsuleCollider>()->radius = 0.35f;
  app::Bot bot;
  bot.Tick(*world, kStep);
  const Vector2 walk = Walk(bot);
  EXPECT_NEAR(walk.y, 0, 1e-3f) << "neither into them";
  EXPECT_GT(std::abs(walk.x), 0.99f) << "but round them";

  customer->transform().SetPosition({0, 0, -0.9f});  // behind: no matter
  bot.Tick(*world, kStep);
  EXPECT_GT(Walk(bot).y, 0.99f);
}

TEST_F(BotDriverTest, WedgedItBacksOffTheWayItCameBeforeGivingUp) {
  CookAt({0, 0, 0});  // no walker: it never gets anywhere
  CoinsAt({0, 0, 8});
  app::Bot bot;
  Ticks(bot, bot.settings.stuckSeconds * 0.5f - 0.1f);
  EXPECT_GT(Walk(bot).y, 0.99f);
  Ticks(bot, 0.2f);
  EXPECT_LT(Walk(bot).y, -0.99f) << "backing off";
  EXPECT_EQ(bot.timesStuck(), 0);
  Ticks(bot, bot.settings.backOffSeconds);
  EXPECT_GT(Walk(bot).y, 0.99f) << "and trying again";
  Ticks(bot, bot.settings.stuckSeconds);
  EXPECT_EQ(bot.timesStuck(), 1);
}

TEST_F(BotDriverTest, APadThatTakesNoCoinsIsLeftAndAvoided) {
  CookAt({0, 0, 0});
  WalletWith(40);
  UnlockPadAt("TablePad", {0.3f, 0, 0}, 30);  // the cook stands on it; nothing here pours coins
  app::Bot bot;
  bot.Tick(*world, kStep);
  ASSERT_EQ(bot.errand().kind, ErrandKind::Spend);
  EXPECT_TRUE(bot.atPlace());
  Ticks(bot, bot.settings.stallSeconds + 0.2f);
  EXPECT_NE(bot.errand().kind, ErrandKind::Spend);
  EXPECT_EQ(bot.memory().avoid.count("spend TablePad"), 1u);
}

TEST_F(BotDriverTest, AfterAnUpgradeItStepsOffWaitsForThePadAndStepsBackOn) {
  CookAt({0.5f, 0, 0});
  WalletWith(100);
  Upgradable* pad = UpgradePadAt("CookerUpgrade", {0, 0, 0}, 4, 20);
  RunSeconds(1.5f);  // past the pad's first refusal; its start step asks for level 1's price, 20
  app::Bot bot;
  bot.Tick(*world, kStep);
  ASSERT_EQ(bot.errand().kind, ErrandKind::Spend);
  EXPECT_TRUE(bot.atPlace());
  EXPECT_EQ(bot.stick().x, 0);

  pad->Upgrade(false);  // paid while the cook stands on it: the pad refuses it for a second
  bot.Tick(*world, kStep);
  EXPECT_EQ(bot.errand().kind, ErrandKind::Spend) << "the next level is still wanted";
  EXPECT_EQ(bot.errand().level, 1);
  EXPECT_GT(Walk(bot).x, 0.99f) << "off the pad, away from its centre";

  GetCook()->transform().SetPosition({2.2f, 0, 0});  // clear of the sphere
  bot.Tick(*world, kStep);
  EXPECT_EQ(bot.stick().x, 0) << "waiting at the rim while the pad would refuse the cook";
  EXPECT_EQ(bot.stick().y, 0);

  RunSeconds(1.1f);
  bot.Tick(*world, kStep);
  EXPECT_LT(Walk(bot).x, -0.3f) << "back onto the pad";
  EXPECT_EQ(bot.timesStuck(), 0);
}

TEST_F(BotDriverTest, AnUpgradeNotWantedAnyMoreEndsThePouring) {
  CookAt({0.5f, 0, 0});
  WalletWith(30);
  TableAt("Table", {0, 0, 9});
  CookerAt("BurgerCooker", FoodType::Burger, {9, 0, 9}, 8);
  Upgradable* pad = UpgradePadAt("CookerUpgrade", {0, 0, 0}, 4, 20);
  RunSeconds(1.5f);
  app::Bot bot;
  bot.Tick(*world, kStep);
  ASSERT_EQ(bot.errand().kind, ErrandKind::Spend);
  pad->Upgrade(false);  // the next level costs 40: 30 coins are not four fifths of it
  bot.Tick(*world, kStep);
  EXPECT_NE(bot.errand().kind, ErrandKind::Spend);
}

}  // namespace
}  // namespace bistro::testing
