/*
 * Checks the JSON that ReportGameState writes about a world and the one-line text from
 * BotProgress. Each test sets up some mix of live objects, service counters and saved Prefs, calls
 * the report once and compares the fields. Values come from different places: live wallets when
 * there are any and the save otherwise, the pads for purchases, and the stall tracker for
 * customers and workers who make no headway. Frames have to run before the report wherever it
 * depends on restored pads or on stalls observed over time.
 */
#include "app/bot/bot_report.h"

#include <gtest/gtest.h>

#include "app/bot/bot.h"
#include "app/session.h"
#include "bot_fixture.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "game/levels/level_manager.h"
#include "game/levels/service_stats.h"
#include "game/levels/stall_tracker.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/kitchen/unloader.h"
#include "game/staff/waiter.h"

namespace bistro::testing {
namespace {

using BotReportTest = BotFixture;

TEST_F(BotReportTest, TheSummaryStateDescribesTheGame) {
  CookAt({0, 0, 0});
  Carry(FoodType::Burger, ItemType::Cooked, 2);  // carried items are not on a station's pile
  CookerAt("BurgerCooker", FoodType::Burger, {-6, 0, 8}, 3, 2);
  ItemPool* bay = Pile("Bay", {0, 0, -8}, PoolType::Source, ItemType::Raw, 20);
  Fill(bay->stack.Get(), FoodType::Fries, ItemType::Raw, 4);
  ItemPool* locked = Pile("LockedBay", {9, 0, -8}, PoolType::Source, ItemType::Raw, 20);
  Fill(locked->stack.Get(), FoodType::Fries, ItemType::Raw, 5);
  // Switched off after it is filled, so its five fries exist but must not be counted.
  locked->gameObject().SetActive(false);
  TableAt("Table1", {4, 0, 0});
  TableAt("Table2", {8, 0, 0});
  TableAt("Table3", {12, 0, 0})->gameObject().SetActive(false);
  ServiceStats& stats = ServiceStats::Of(*world);
  stats.customersServed = 7;
  stats.customersLeftUnserved = 2;
  stats.coinsEarned = 55;
  Prefs::SetInt(LevelManager::kLevelNumberKey, 4);
  Prefs::SetInt(CoinCount::kKey, 31);
  Prefs::SetInt(PlayerProfile::kGemsKey, 9);

  Json state = Json::object();
  app::ReportGameState(*world, state);
  EXPECT_EQ(state["levelNumber"], 4);
  EXPECT_EQ(state["coins"], 31);
  EXPECT_EQ(state["gems"], 9);
  // No star count was saved, so the report falls back to the starting amount.
  EXPECT_EQ(state["stars"], PlayerProfile::kStartStars);
  EXPECT_EQ(state["customersServed"], 7);
  EXPECT_EQ(state["customersLeftUnserved"], 2);
  EXPECT_EQ(state["coinsEarned"], 55);
  EXPECT_EQ(state["tablesOpen"], 2);
  // The cooker's 3 raw and 2 cooked plus the bay's 4 make 9. Counting the 2 items in hand and the
  // 5 on the locked bay as well would give 16.
  EXPECT_EQ(state["itemsOnPiles"], 3 + 2 + 4);
  EXPECT_EQ(state["unlocked"], Json::array()) << "nothing bought";
  EXPECT_EQ(state["upgrades"], Json::object());
  EXPECT_EQ(state["staff"], Json::array());
  EXPECT_TRUE(state["customers"]["stuck"].is_null()) << "no stall tracker watched: nothing is known";
  EXPECT_TRUE(state["workers"]["longestStallSeconds"].is_null());
  // Gems and stars were read without a live profile, and asking for a report must not add one to
  // the world as a side effect.
  EXPECT_TRUE(world->FindObjectsOfType<PlayerProfile>(true).empty()) << "reporting made nothing";
}

// Stalls as the world's tracker saw them: a customer "walking" that got no closer for
// seconds, however it fidgets, and the longest stall of the run.
TEST_F(BotReportTest, TheSummaryStateCountsStalledCustomersAndTheLongestStalls) {
  // The tracker has to exist before the frames run, since stalls are measured as they happen.
  // Without it the report gives null, as in the test above.
  StallTracker::Of(*world);
  auto walker = [&](const std::string& name, const Vector3& seat) {
    Customer* c = world->CreateGameObject(name)->AddComponent<Customer>();
    c->state = Customer::State::Walking;
    c->destPos = seat;
    return c;
  };
  Customer* stuck = walker("Stuck", {0, 0, 9});
  Customer* walking = walker("Walking", {0, 0, 9});
  // The stuck customer swings 0.3 m to either side and stays about 9 m from the seat. The walking
  // one advances 0.05 m a frame to 7.45 m, still short of the seat, so both are walking at the
  // end. The 150 frames amount to the 5 seconds of stall expected below.
  for (int frame = 0; frame < 150; ++frame) {
    stuck->transform().SetPosition({frame % 2 ? 0.3f : -0.3f, 0, 0});
    walking->transform().SetPosition({0, 0, 0.05f * static_cast<float>(frame)});
    RunFrames(1);
  }
  Json state = Json::object();
  app::ReportGameState(*world, state);
  EXPECT_EQ(state["customers"]["walking"], 2);
  EXPECT_EQ(state["customers"]["stuck"], 1);
  EXPECT_NEAR(state["customers"]["longestStallSeconds"].get<double>(), 5, 0.1);
  // Zero and not null: a tracker was watching and saw no worker stall.
  EXPECT_EQ(state["workers"]["stalled"], 0);
  EXPECT_EQ(state["workers"]["longestStallSeconds"], 0);
}

// Bought things are read off the pads, so a game restored from its save reports what was bought.
TEST_F(BotReportTest, TheSummaryStateListsWhatWasBoughtAsThePadsTellIt) {
  // Each key joins a level prefix, the pad's object name and a field name, so the names given to
  // the pads below must match exactly. A mismatch would leave a pad at its unsaved state.
  Prefs::SetInt("LVL0Table2Padunlocked", 1);
  Prefs::SetInt("LVL0WaiterPadunlocked", 1);
  Prefs::SetInt("LVL0CookerUpgradecurrIdx", 2);
  Prefs::SetInt("LVL0Table3PadamtLeft", 12);   // partly paid
  Prefs::SetInt("LVL0CookerUpgradeamtLeft", 5);
  UnlockPadAt("Table2Pad", {4, 0, 0}, 30);
  UnlockPadAt("Table3Pad", {8, 0, 0}, 30);
  UnlockPadAt("WaiterPad", {12, 0, 0}, 20);
  UpgradePadAt("CookerUpgrade", {0, 0, 6}, 4, 20);
  UpgradePadAt("TruckUpgrade", {4, 0, 6}, 4, 20);
  UpgradePadAt("TruckUpgrade", {8, 0, 6}, 4, 20)->gameObject().SetActive(false);  // a second of one name
  GameObject* hired = world->CreateGameObject("Waiter1");
  hired->AddComponent<Waiter>();
  world->CreateGameObject("Unloader1")->AddComponent<Unloader>();
  GameObject* locked = world->CreateGameObject("Locked");
  // This unloader is active itself but sits under a parent that is switched off, so it must not be
  // listed as staff.
  world->CreateGameObject("Unloader2", &locked->transform())->AddComponent<Unloader>();
  locked->SetActive(false);
  RunFrames(1);  // the pads' start steps restore the save

  Json state = Json::object();
  app::ReportGameState(*world, state);
  EXPECT_EQ(state["unlocked"], Json::parse(R"(["Table2Pad", "WaiterPad"])"));
  const Json& upgrades = state["upgrades"];
  ASSERT_TRUE(upgrades.is_object());
  EXPECT_EQ(upgrades.size(), 3u) << upgrades.dump();
  EXPECT_EQ(upgrades.value("CookerUpgrade", -1), 2);
  EXPECT_EQ(upgrades.value("TruckUpgrade", -1), 0);
  // The text after the # sign is left open, so entries are found by prefix. Each adds 1 plus its
  // level: a total of 1 means exactly one entry at level 0, while a second entry or a higher level
  // would give more.
  int others = 0;
  for (const auto& [name, level] : upgrades.items())
    if (name.rfind("TruckUpgrade#", 0) == 0) others += 1 + level.get<int>();
  EXPECT_EQ(others, 1) << "the second pad of one name is kept apart, at level 0";
  EXPECT_EQ(state["staff"], Json::parse(R"(["Waiter1", "Unloader1"])"));
  const Json& left = state["amountsLeft"];
  EXPECT_FALSE(left.contains("Table2Pad")) << "opened pads ask nothing";
  // 12 of the price of 30 is still owed, which is why this pad is missing from the unlocked list.
  EXPECT_EQ(left.value("Table3Pad", -1), 12) << left.dump();
  EXPECT_EQ(left.value("CookerUpgrade", -1), 5);
}

TEST_F(BotReportTest, TheLiveWalletsWinOverTheSavedValues) {
  Prefs::SetInt(CoinCount::kKey, 1);
  GameObject* hud = world->CreateGameObject("Wallets");
  // With live wallet objects in the world the report takes its numbers from them. In the first
  // test there is no PlayerProfile, and the gems come from Prefs.
  CoinCount* wallet = hud->AddComponent<CoinCount>();
  wallet->SetCount(120);
  PlayerProfile* profile = hud->AddComponent<PlayerProfile>();
  profile->SetGems(3);
  profile->SetStars(11);
  Json state = Json::object();
  app::ReportGameState(*world, state);
  EXPECT_EQ(state["coins"], 120);
  EXPECT_EQ(state["gems"], 3);
  EXPECT_EQ(state["stars"], 11);
}

TEST_F(BotReportTest, TheProgressLineSaysServedCoinsAndTheErrand) {
  CookAt({0, 0, 0});
  CoinsAt({3, 0, 0});
  ServiceStats::Of(*world).customersServed = 5;
  app::Bot bot;
  // One tick is needed for the bot to look at the world and take up an errand, which the progress
  // line then names.
  bot.Tick(*world, 1.0f / 30);
  const std::string line = app::BotProgress(*world, bot);
  // Searching backwards from position 0 tests for a prefix, so whatever follows the # sign is not
  // pinned. The coins are still on the floor, hence a wallet of 0.
  EXPECT_EQ(line.rfind("bot: served 5, coins 0, collect-coins at CoinGroup#", 0), 0u) << line;
}

}  // namespace
}  // namespace bistro::testing
