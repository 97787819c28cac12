// The start bonus of a new restaurant: the bands, when the popup opens, and
// what each button pays.
#include "game/edition/coin_inherit_canvas.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "fake_distribution_use.h"
#include "game/economy/coin_count.h"
#include "game/items/main_player.h"
#include "game/levels/service_stats.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Each band reads lowest carried, highest carried, lowest bonus, highest bonus, with both ends
// included: 99 still pays 20 to 40 and 100 already pays 50 to 80.
const std::vector<AllotStartCoins> kBands = {{0, 99, 20, 40}, {100, 999, 50, 80}};

// Builds the popup by hand around a wallet and a player, with a fake distribution SDK that plays
// the videos. A test puts the carried amount under "LastLevelCoins", makes a canvas, and lets time
// run until the popup opens.
class CoinInheritCanvasTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    // With this off, a video counts as ready only where a test sets it in dist.ready.
    dist.readyByDefault = false;
    wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    cook = world->CreateGameObject("Cook")->AddComponent<MainPlayer>();
    MainPlayer::Instance = cook;
  }
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    WorldFixture::TearDown();
  }
  CoinInheritCanvas* Canvas(const std::vector<AllotStartCoins>& bands = kBands) {
    GameObject* root = world->CreateGameObject("CoinInheritCanvas");
    // The root stays inactive while it is put together, so that enabling it at the end finds the
    // references and bands in place and starts the half-second wait from there.
    root->SetActive(false);
    GameObject* popup = world->CreateGameObject("Popup", &root->transform());
    popup->AddComponent<ui::RectTransform>();
    popup->SetActive(false);
    auto* c = root->AddComponent<CoinInheritCanvas>();
    c->popup = popup;
    c->coinReward = world->CreateGameObject("Reward", &popup->transform())->AddComponent<ui::Text>();
    c->rvButton = world->CreateGameObject("Video", &popup->transform())->AddComponent<ui::Button>();
    c->getButton = world->CreateGameObject("Take", &popup->transform())->AddComponent<ui::Button>();
    c->closeButton = world->CreateGameObject("Close", &popup->transform())->AddComponent<ui::Button>();
    c->allotStartCoins = bands;
    root->SetActive(true);
    return c;
  }
  // The smallest and largest of many draws for a carried amount.
  static std::pair<int, int> Draws(CoinInheritCanvas& c, int carried) {
    // The start values lie outside the bonuses used here, so the first draw replaces both. With 31
    // equally likely values in 50 to 80, 400 draws miss a given end about twice in a million runs,
    // which lets the tests compare the ends exactly.
    int low = 1 << 30, high = -1;
    for (int i = 0; i < 400; ++i) {
      const int v = c.GetStartCoins(carried);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    return {low, high};
  }

  std::unique_ptr<PrefsStore> store;
  FakeDistributionSdk dist;
  // Declared after dist, so it is destroyed first and the fake outlives its use.
  UseDistribution use{dist};
  CoinCount* wallet = nullptr;
  MainPlayer* cook = nullptr;
};

TEST_F(CoinInheritCanvasTest, TheCarriedAmountPicksItsBandAndAboveEveryBandTheLargest) {
  struct Case {
    // 5000 lies above both bands and takes the one with the largest upper bound, 999, hence 50 to
    // 80.
    int carried;
    std::pair<int, int> bonus;
  } cases[] = {{0, {20, 40}}, {99, {20, 40}}, {100, {50, 80}}, {999, {50, 80}}, {5000, {50, 80}}};
  CoinInheritCanvas* c = Canvas();
  for (const Case& k : cases) EXPECT_EQ(Draws(*c, k.carried), k.bonus) << "carried " << k.carried;

  // Overlapping bands: the first that holds it; a tie on the largest upper bound: the earlier.
  c->allotStartCoins = {{0, 500, 1, 1}, {0, 500, 2, 2}, {10, 20, 3, 3}};
  // 15 lies in all three bands and the first one pays 1. 501 lies in none, and of the two that end
  // at 500 the earlier one pays.
  EXPECT_EQ(c->GetStartCoins(15), 1);
  EXPECT_EQ(c->GetStartCoins(501), 1);
}

TEST_F(CoinInheritCanvasTest, ABackwardBandIsReadInOrderAndNoBandsMeansNoOffer) {
  LogCapture log;
  CoinInheritCanvas* c = Canvas({{0, 99, 40, 20}});
  EXPECT_EQ(Draws(*c, 10), std::make_pair(20, 40));
  // The canvas drew 400 times from the backward band, so a warning per draw would show up here.
  EXPECT_EQ(log.Count(LogLevel::Warn), 1) << "warned once";

  log.Clear();
  // A pending amount and a ready video are both in place, which leaves the empty band list as the
  // one reason not to open.
  Prefs::SetInt("LastLevelCoins", 50);
  dist.ready["level_up_mfzs"] = true;
  CoinInheritCanvas* empty = Canvas({});
  RunSeconds(1);
  // The wait has already run out by now, so this direct call is a further attempt, and the single
  // warning below has to cover both.
  empty->ShowUI();
  EXPECT_FALSE(empty->showing);
  EXPECT_FALSE(empty->popup->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Warn), 1) << "warned once";
  EXPECT_EQ(Prefs::GetInt("LastLevelCoins", -1), 50) << "the offer stays pending";
}

TEST_F(CoinInheritCanvasTest, ThePopupOpensHalfASecondAfterEnablingOnlyWithAPendingOfferAndAReadyVideo) {
  struct Case {
    const char* name;
    // A stored -1 marks an offer that is settled, while -2 exists only in this table and leaves
    // the key out.
    int saved;  // -2: no key
    bool ready;
    bool opens;
  } cases[] = {
      {"nothing carried", -2, true, false},
      {"cleared", -1, true, false},
      {"no video ready", 120, false, false},
      {"carried and ready", 120, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Clears the amount saved by the case before, which the "nothing carried" case relies on.
    Prefs::DeleteAll();
    if (k.saved != -2) Prefs::SetInt("LastLevelCoins", k.saved);
    dist.ready["level_up_mfzs"] = k.ready;
    CoinInheritCanvas* c = Canvas();
    // 0.4 s is short of the half second and the next 0.2 s goes past it, so the opening is pinned
    // between 0.4 and 0.6 s.
    RunSeconds(0.4f);
    EXPECT_FALSE(c->showing);
    RunSeconds(0.2f);
    EXPECT_EQ(c->showing, k.opens);
    EXPECT_EQ(c->popup->activeSelf(), k.opens);
    if (k.opens) {
      // The carried 120 falls in the 100 to 999 band.
      EXPECT_GE(c->GetCoins, 50);
      EXPECT_LE(c->GetCoins, 80);
      EXPECT_EQ(c->coinReward->text, std::to_string(c->GetCoins));
    }
    // Opening the popup must not use up the offer: the saved amount is still there, and a missing
    // key reads as the default -1.
    EXPECT_EQ(Prefs::GetInt("LastLevelCoins", -1), k.saved == -2 ? -1 : k.saved);
    world->Destroy(&c->gameObject());
    RunFrames(1);
  }
}

TEST_F(CoinInheritCanvasTest, TakingPaysTheMultiplierTheVideoOneShareMoreAndClosingKeepsItPending) {
  struct Case {
    const char* name;
    const char* press;
    AdResult video;
    // With the multiplier at 2, taking pays 2 shares and a watched video 2 + 1 = 3. A bonus of 60
    // would pay 120 or 180.
    int shares;  // of the bonus paid; 0: nothing
  } cases[] = {
      {"take", "Take", AdResult::Success, 2},
      {"video watched", "Video", AdResult::Success, 3},
      {"video failed", "Video", AdResult::Failed, 0},
      {"close", "Close", AdResult::Success, 0},
  };
  cook->coinMultiplier = 2;  // double earnings on
  dist.ready["level_up_mfzs"] = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Prefs::SetInt("LastLevelCoins", 300);
    wallet->SetCount(0);
    CoinInheritCanvas* c = Canvas();
    RunSeconds(1.1f);  // opened and slid in
    ASSERT_TRUE(c->showing);
    const int bonus = c->GetCoins;
    // The names are compared as std::string because comparing two char pointers would compare
    // addresses.
    ui::Button* b = k.press == std::string("Take")    ? c->getButton.Get()
                    : k.press == std::string("Video") ? c->rvButton.Get()
                                                      : c->closeButton.Get();
    EXPECT_TRUE(b->Click());
    // The click only starts the video. Its result, and with it any payment, comes when the fake
    // finishes it.
    if (b == c->rvButton.Get()) {
      ASSERT_TRUE(dist.FinishVideo(k.video));
    }
    EXPECT_EQ(wallet->GetCoins(), k.shares * bonus);
    EXPECT_EQ(ServiceStats::Of(*world).coinsGranted, k.shares * bonus) << "counted as a reward";
    // The world is shared by the four cases, so the count has to go back to zero before the next
    // one.
    ServiceStats::Of(*world).coinsGranted = 0;
    const bool paid = k.shares > 0;
    EXPECT_EQ(Prefs::GetInt("LastLevelCoins", -1), paid ? -1 : 300);
    // Only the failed video leaves the popup open, so the player can still choose another button.
    EXPECT_EQ(c->showing, k.video == AdResult::Failed);
    if (std::string(k.press) == "Close") {
      // Lets the popup slide out before its object is checked. Switching the canvas off and on
      // then starts a new half-second wait, and the offer returns because closing left the 300
      // saved.
      RunSeconds(0.6f);
      EXPECT_FALSE(c->popup->activeSelf());
      c->gameObject().SetActive(false);
      c->gameObject().SetActive(true);
      RunSeconds(0.6f);
      EXPECT_TRUE(c->showing) << "it comes back the next time the canvas is enabled";
    }
    world->Destroy(&c->gameObject());
    RunFrames(1);
  }
}

}  // namespace
}  // namespace bistro::testing
