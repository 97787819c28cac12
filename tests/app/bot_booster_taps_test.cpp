// What the bot taps in the shipped restaurant's booster offer and on the 2x button.
#include "app/bot/bot_taps.h"

#include "game/monetization/boost_button.h"
#include "game/monetization/booster_fixture.h"

namespace bistro::testing {
namespace {

class BotBoosterTapsTest : public BoosterFixture {
 protected:
  GameObject* Tap() { return app::ChooseTap(*world, {true}); }
  // An unset reference gives nullptr, the same value Tap gives when there is nothing to press.
  GameObject* Of(const Ref<ui::Button>& b) const { return b.Get() ? &b->gameObject() : nullptr; }
};

// A free booster wins over a ready video: the first row has both and still expects freeButton.
// With neither, closeButton is what remains.
TEST_F(BotBoosterTapsTest, TheOfferIsTakenFreeElseForAReadyVideoElseClosed) {
  ASSERT_TRUE(Open(0));
  struct Case {
    bool free, videoReady;
    // A pointer to member, so the table can name a button and offer->*c.button looks it up on the
    // live offer.
    Ref<ui::Button> RVUIManager::*button;
  };
  const std::vector<Case> cases{{true, true, &RVUIManager::freeButton},
                                {true, false, &RVUIManager::freeButton},
                                {false, true, &RVUIManager::rvButton},
                                {false, false, &RVUIManager::closeButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.free ? "free" : "not free") + (c.videoReady ? ", video ready" : ", no video"));
    sdk.rewardedAvailable = c.videoReady;
    Booster* b = Put("Boosters/Magnet");
    b->isFirstFree = c.free;
    b->level0FreeTimes = 0;
    offer->ShowUI(*b);
    EXPECT_EQ(Tap(), nullptr) << "nothing while the offer slides in";
    RunSeconds(0.6f);
    EXPECT_EQ(Tap(), Of(offer->*c.button));
    // All four cases share one world, so the offer is closed and given a second before the next
    // case shows it again.
    offer->HideUI(true);
    RunSeconds(1);
  }
}

TEST_F(BotBoosterTapsTest, TheTwoTimesButtonIsPressedWhileEarningsAreNotDoubled) {
  ASSERT_TRUE(Open(0));
  BoostButton* boost = world->FindObjectOfType<BoostButton>(true);
  ASSERT_NE(boost, nullptr);
  EXPECT_FALSE(boost->buttonGO->activeSelf()) << "no video was ready at start";
  EXPECT_EQ(Tap(), nullptr);
  // Set by hand, with no video behind it; the button follows in a later update, so a frame runs
  // before the tap is chosen.
  boost->hasAd = true;
  RunFrames(1);
  EXPECT_EQ(Tap(), boost->buttonGO.Get());
  // The test leaves hasAd alone, so the button goes because of the doubling, not for want of a
  // video.
  cook->EnableDoubleEarnings(30);
  RunFrames(1);
  EXPECT_FALSE(boost->buttonGO->activeSelf());
  EXPECT_EQ(Tap(), nullptr);
}

// Pressed with a video that plays to the end: double earnings, a row, and the kind out of the draw.
TEST_F(BotBoosterTapsTest, ThePressedTwoTimesButtonDoublesEarningsForThreeMinutes) {
  ASSERT_TRUE(Open(0));
  BoostButton* boost = world->FindObjectOfType<BoostButton>(true);
  ASSERT_NE(boost, nullptr);
  sdk.rewardedResult = true;
  boost->OnClick();
  RunFrames(1);
  EXPECT_EQ(sdk.rewardedVideos, std::vector<std::string>{"double_mfzs"});
  EXPECT_EQ(cook->coinMultiplier, 2);
  EXPECT_EQ(Used(), std::vector<std::string>{"2x Earnings"});
  ASSERT_EQ(offer->boosterTimerUIs.size(), 1u);
  EXPECT_EQ(offer->boosterTimerUIs[0]->titleText->text, "双倍收入");
  // One second past kBoostTime, so the checks fall clear of the boost's last frame.
  RunSeconds(BoostButton::kBoostTime + 1);
  EXPECT_EQ(cook->coinMultiplier, 1);
  EXPECT_TRUE(Used().empty());
}

}  // namespace
}  // namespace bistro::testing
