// The ad-removal state: the saved key, the objects that offer it, and the
// side button that flashes.
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/button.h"
#include "game/monetization/no_ads_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/remove_ads_disabler.h"
#include "game/monetization/shop_manager_link.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Stands in for the shop and tells the two kinds of opening apart in one number: a click adds 1,
// any other call 100. A total of 1 therefore means exactly one opening, made by a click.
class ShopProbe final : public Component, public IShopManager {
  BISTRO_COMPONENT(ShopProbe)
 public:
  template <class V>
  void Fields(V&) {}
  int opens = 0;
  void ShowUI(bool isClick) override { opens += isClick ? 1 : 100; }
};
BISTRO_COMPONENT_IMPL(ShopProbe)

class NoAdsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
  }
  // Components are destroyed while Prefs still has its store; the global is cleared before the
  // store itself is freed.
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    WorldFixture::TearDown();
  }
  std::unique_ptr<PrefsStore> store;
};

TEST_F(NoAdsTest, ABoughtRemovalHidesTheObjectsThatOfferIt) {
  // Only the value 1 counts as bought. A saved 2 is neither 0 nor 1 and still leaves the offer
  // visible, so the check is not simply for non-zero.
  struct Case {
    int saved;
    bool bought;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    Prefs::SetInt("boughtNoAds", c.saved);
    EXPECT_EQ(NoAdsManager::HasBoughtNoAds(), c.bought) << c.saved;
    GameObject* offer = world->CreateGameObject("NoAdsOffer");
    offer->AddComponent<RemoveAdsDisabler>();
    RunFrames(1);
    EXPECT_EQ(offer->activeSelf(), !c.bought) << c.saved;
  }
  // The loop left 2 under the key. Wiping it shows that the 1 read below was written by
  // RemoveAds().
  Prefs::DeleteAll();
  world->CreateGameObject("Manager")->AddComponent<NoAdsManager>()->RemoveAds();
  EXPECT_EQ(Prefs::GetInt("boughtNoAds"), 1);
  EXPECT_TRUE(NoAdsManager::HasBoughtNoAds());
}

TEST_F(NoAdsTest, TheSideButtonFlashesThreeTimesAndOpensTheShop) {
  GameObject* g = world->CreateGameObject("NoAdsButton");
  g->AddComponent<ui::Button>();
  auto* button = g->AddComponent<NoAdsSideButton>();
  // The place is set before the first frame, so startLocalPos holds it rather than the origin.
  g->transform().SetLocalPosition({-40, 300, 0});
  RunFrames(1);
  EXPECT_EQ(NoAdsSideButton::Instance.Get(), button);
  EXPECT_EQ(button->startLocalPos, (Vector3{-40, 300, 0}));

  button->Flash();
  // Peaks at 0.5, 1.5 and 2.5 s, back to unit size at 1, 2 and 3 s.
  std::vector<float> peaks, troughs;
  // Each pass runs ten steps of 0.05 s, which is half a flash. Odd passes end at a peak and even
  // ones at unit size: pass 1 stops at 0.5 s with scale 1.35, pass 2 at 1 s with scale 1, and pass
  // 6 at 3 s closes the third flash.
  for (int half = 1; half <= 6; ++half) {
    RunSeconds(0.5f, 0.05f);
    (half % 2 ? peaks : troughs).push_back(g->transform().localScale().x);
  }
  for (float p : peaks) EXPECT_NEAR(p, 1.35f, 1e-3f);
  for (float t : troughs) EXPECT_NEAR(t, 1.0f, 1e-3f);
  // Another half second would reach a fourth peak if the flashing went on, so a scale of 1 here
  // shows that it stopped after three.
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);

  g->GetComponent<ui::Button>()->Click();  // no shop yet: nothing happens
  auto* shop = world->CreateGameObject("Shop")->AddComponent<ShopProbe>();
  // The button looks the shop up at the time of the press, so one registered after the button's
  // start is still found.
  IShopManager::Instance = shop;
  g->GetComponent<ui::Button>()->Click();
  EXPECT_EQ(shop->opens, 1);
}

}  // namespace
}  // namespace bistro::testing
