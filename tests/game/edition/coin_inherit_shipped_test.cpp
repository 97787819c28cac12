// The offer popups of the restaurant scene as shipped: each is there with its
// buttons, and the start bonus of a new restaurant is offered and paid.
#include <gtest/gtest.h>

#include "../levels/shipped_fixture.h"
#include "fake_distribution_use.h"
#include "game/economy/coin_count.h"
#include "game/edition/coin_inherit_canvas.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/monetization/rv_offline_coins_canvas.h"
#include "game/monetization/video_upgrade_manager.h"

namespace bistro::testing {
namespace {

// Runs the shipped restaurant scenes against the fake SDK. No video is marked ready by name, so
// the bonus test depends on the fake's default for readyByDefault.
class OffersShippedTest : public ShippedFixture {
 protected:
  FakeDistributionSdk dist;
  UseDistribution use{dist};
};

TEST_F(OffersShippedTest, EveryOfferIsInTheRestaurantWithItsButtons) {
  OpenRestaurant(0);
  // The test stops if an instance is missing, since the checks after it read through the pointer.
  const VideoUpgradeManager* freeUnlock = VideoUpgradeManager::Instance.Get();
  ASSERT_NE(freeUnlock, nullptr);
  EXPECT_TRUE(freeUnlock->popup && freeUnlock->rvButton && freeUnlock->closeButton);
  const RVCoinsUIManager* vip = RVCoinsUIManager::Instance.Get();
  ASSERT_NE(vip, nullptr);
  EXPECT_TRUE(vip->popup && vip->rvButton && vip->closeButton && vip->gemsButton && vip->coinCardPrefab);
  EXPECT_FALSE(vip->freeButton) << "the shipped popup offers no free triple";
  const RVOfflineCoinsCanvas* idle = RVOfflineCoinsCanvas::Instance.Get();
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->popup && idle->rvButton && idle->closeButton);
  const CoinInheritCanvas* inherit = CoinInheritCanvas::Instance.Get();
  ASSERT_NE(inherit, nullptr);
  // Compared band by band and in order, so a change to the scene's bands must be made here too.
  EXPECT_EQ(inherit->allotStartCoins, (std::vector<AllotStartCoins>{
                                          {0, 99, 20, 40}, {100, 499, 50, 80}, {500, 9999, 80, 120}}));
  for (const GameObject* popup : {freeUnlock->popup.Get(), vip->popup.Get(), idle->popup.Get()})
    EXPECT_FALSE(popup->activeSelf()) << popup->Path() << " waits to be opened";
}

TEST_F(OffersShippedTest, TheNextRestaurantOffersTheBonusForWhatWasCarried) {
  // Saved before the restaurant opens, so the amount is in place when its canvas is enabled. 300
  // falls in the shipped 100 to 499 band, which gives the 50 to 80 checked below.
  Prefs::SetInt(CoinInheritCanvas::kKey, 300);
  OpenRestaurant(1);
  CoinInheritCanvas* inherit = CoinInheritCanvas::Instance.Get();
  ASSERT_NE(inherit, nullptr);
  RunSeconds(1.2f);  // half a second, then the slide in
  ASSERT_TRUE(inherit->showing);
  const int bonus = inherit->GetCoins;
  EXPECT_GE(bonus, 50);
  EXPECT_LE(bonus, 80);
  EXPECT_EQ(inherit->coinReward->text, std::to_string(bonus));
  // Read just before the click, so coins the wallet already holds do not count towards the bonus.
  const int before = CoinCount::Instance->GetCoins();
  ASSERT_TRUE(inherit->rvButton->Click());
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  // Two shares: one at the plain multiplier of 1 and one more for the video.
  EXPECT_EQ(CoinCount::Instance->GetCoins(), before + 2 * bonus);
  // The -1 marks the offer as settled, so it is not made again.
  EXPECT_EQ(Prefs::GetInt(CoinInheritCanvas::kKey, 0), -1);
  RunSeconds(0.6f);
  EXPECT_FALSE(inherit->popup->activeSelf());
}

}  // namespace
}  // namespace bistro::testing
