#include "game/economy/player_upgrade_booth.h"

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/player_profile.h"
#include "game/monetization/shop_manager_link.h"
#include "platform/fake_publisher_sdk.h"
#include "player_pad_fixture.h"

namespace bistro::testing {
namespace {

// Opens nothing; it keeps the flag of each ShowUI call, so a test can check both how often the
// shop was asked for and with which argument.
class ShopProbe final : public Component, public IShopManager {
  BISTRO_COMPONENT(ShopProbe)
 public:
  template <class V>
  void Fields(V&) {}
  std::vector<bool> opens;
  void ShowUI(bool isClick) override { opens.push_back(isClick); }
};
BISTRO_COMPONENT_IMPL(ShopProbe)

class PlayerUpgradeBoothTest : public PlayerPadFixture {
 protected:
  PlayerUpgradeBooth* Booth() {
    GameObject* g = world->CreateGameObject("PlayerUpgradeBooth");
    g->SetActive(false);  // awakes with its fields set, as a loaded scene does
    g->AddComponent<ui::RectTransform>();
    GameObject* locked = world->CreateGameObject("Locked", &g->transform());
    GameObject* unlocked = world->CreateGameObject("Unlocked", &g->transform());
    auto* booth = g->AddComponent<PlayerUpgradeBooth>();
    booth->lockedGroup = locked;
    booth->unlockedGroup = unlocked;
    booth->lockedText = TextChild(locked->transform(), "Text");
    booth->gemText = TextChild(unlocked->transform(), "Gems");
    booth->unlockedText = TextChild(unlocked->transform(), "Text");
    booth->gemButton = world->CreateGameObject("GemButton", &unlocked->transform())->AddComponent<ui::Button>();
    booth->rvButton = world->CreateGameObject("RVButton", &unlocked->transform())->AddComponent<ui::Button>();
    g->SetActive(true);
    RunFrames(1);
    return booth;
  }
  ShopProbe* Shop() {
    auto* shop = world->CreateGameObject("Shop")->AddComponent<ShopProbe>();
    // The booth is given no reference to the shop, so this global pointer has to be set before a
    // purchase can open it.
    IShopManager::Instance = shop;
    return shop;
  }
};

TEST_F(PlayerUpgradeBoothTest, BelowTenLevelsItCountsTheRestaurantsLeft) {
  struct Case {
    int level;
    const char* text;
  } cases[] = {{7, "解锁3更多餐厅"}, {0, "解锁10更多餐厅"}, {9, "解锁1更多餐厅"}};
  for (const Case& c : cases) {
    // Each case gets a new world, so the previous booth is gone. The store survives the restart,
    // and the level number in it is overwritten.
    Restart(c.level);
    PlayerUpgradeBooth* booth = Booth();
    EXPECT_TRUE(booth->IsLocked());
    EXPECT_TRUE(booth->lockedGroup->activeSelf());
    EXPECT_FALSE(booth->unlockedGroup->activeSelf());
    // The number shown is ten minus the level: level 7 leaves 3, level 0 leaves 10 and level 9
    // leaves 1.
    EXPECT_EQ(booth->lockedText->text, c.text);
  }
}

TEST_F(PlayerUpgradeBoothTest, FromLevelTenItSellsTheNextStackLevelForGems) {
  SetLevelNumber(10);
  Prefs::SetInt("player_stack_level", 2);
  PlayerProfile::Instance()->AddGems(20);
  PlayerUpgradeBooth* booth = Booth();
  EXPECT_FALSE(booth->lockedGroup->activeSelf());
  EXPECT_TRUE(booth->unlockedGroup->activeSelf());
  // The booth offers the level after the saved one. With 2 saved it shows level 3 for 15 gems; 20
  // - 15 leaves 5, and the next offer is level 4 for 20.
  EXPECT_EQ(booth->gemText->text, "15");
  EXPECT_EQ(booth->unlockedText->text, "Level 3\nStack size: 7");
  // The stack size follows the saved level, not the offered one: 2 + 5 = 7, and 3 + 5 = 8 after
  // the purchase.
  EXPECT_EQ(PlayerUpgradeBooth::GetStackSize(), 7);

  booth->gemButton->onClick.Invoke();
  EXPECT_EQ(PlayerProfile::Instance()->gems(), 5);
  EXPECT_EQ(Prefs::GetInt("player_stack_level", -1), 3);
  EXPECT_EQ(booth->gemText->text, "20");
  EXPECT_EQ(booth->unlockedText->text, "Level 4\nStack size: 8");
  EXPECT_EQ(PlayerUpgradeBooth::GetStackSize(), 8);
}

TEST_F(PlayerUpgradeBoothTest, TooFewGemsOpenTheShopAndChangeNothing) {
  SetLevelNumber(12);
  Prefs::SetInt("player_stack_level", 2);
  // One gem short of the price of 15, the closest amount that must still be refused.
  PlayerProfile::Instance()->AddGems(14);
  ShopProbe* shop = Shop();
  PlayerUpgradeBooth* booth = Booth();
  booth->BuyWithGems();
  EXPECT_EQ(shop->opens, std::vector<bool>{false});
  EXPECT_EQ(PlayerProfile::Instance()->gems(), 14);
  EXPECT_EQ(Prefs::GetInt("player_stack_level", -1), 2);
  EXPECT_EQ(booth->gemText->text, "15");
}

TEST_F(PlayerUpgradeBoothTest, AWatchedVideoBuysALevelAndAnUnwatchedOneDoesNot) {
  FakePublisherSdk sdk;
  Publisher::Use(&sdk);
  SetLevelNumber(10);
  PlayerUpgradeBooth* booth = Booth();
  struct Case {
    bool watched;
    // The level expected after the click. The unwatched video leaves it at 0, and each watched one
    // adds a single level.
    int level;
  } cases[] = {{false, 0}, {true, 1}, {true, 2}};
  for (const Case& c : cases) {
    sdk.rewardedResult = c.watched;
    booth->rvButton->onClick.Invoke();
    EXPECT_EQ(PlayerUpgradeBooth::GetStackLevel(), c.level);
    // The text names the next level but the present size: at level 1 it reads level 2 with a stack
    // size of 6.
    EXPECT_EQ(booth->unlockedText->text,
              "Level " + std::to_string(c.level + 1) + "\nStack size: " + std::to_string(c.level + 5));
  }
  EXPECT_EQ(sdk.rewardedVideos.back(), "UpgradeBooth");
  // The fake lives on this test's stack, so the global pointer is cleared before it goes out of
  // scope.
  Publisher::Use(nullptr);
}

}  // namespace
}  // namespace bistro::testing
