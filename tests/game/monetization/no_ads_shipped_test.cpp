// The ad-removal state in the shipped scenes: start-up turns the SDK's premium
// state on from the saved purchase, the restaurant's no-ads button hides when
// it was bought, and the first-ad timer lives with the loading scene's managers.
#include <string>

#include "../levels/shipped_fixture.h"
#include "engine/ui/button.h"
#include "game/monetization/custom_ad_manager.h"

namespace bistro::testing {
namespace {

class NoAdsShippedTest : public ShippedFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(NoAdsShippedTest, ABoughtRemovalIsPremiumAfterStartUpAndHidesTheNoAdsButton) {
  const bool bought = GetParam();
  Prefs::SetInt("boughtNoAds", bought ? 1 : 0);
  LoadScene("Loading");
  RunFrames(1);
  EXPECT_EQ(sdk.IsPremium(), bought);
  ASSERT_NE(CustomAdManager::Instance.Get(), nullptr);
  LoadScene("SampleScene");
  RunFrames(1);
  EXPECT_NE(CustomAdManager::Instance.Get(), nullptr) << "kept across the scene load";
  GameObject* hud = world->Find("HUD");
  ASSERT_NE(hud, nullptr);
  Transform* t = hud->transform().Find("NoAdsButton");
  ASSERT_NE(t, nullptr);
  GameObject* button = &t->gameObject();
  EXPECT_EQ(button->activeSelf(), !bought);
  EXPECT_NE(button->GetComponent<ui::Button>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bought, NoAdsShippedTest, ::testing::Bool());

}  // namespace
}  // namespace bistro::testing
