// The cook's own pads as shipped: every restaurant has the carry pad, the
// carry-and-speed pad and the tips pad under the same object names (their
// saved keys), wired into the level registry, with usable step lists; a step
// bought in one restaurant is owned in the next.
#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/economy/main_player_upgradable.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "game/items/main_player.h"
#include "game/items/stack.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

// Opens the shipped restaurants one after another and checks the cook's three pads as the level
// registry hands them out. The helpers fetch a pad by its registry reference, walk its step list
// and read the cook's real carrying limit, which must agree with what the carry-and-speed pad
// reports. The first test starts every restaurant from a fresh install; the second keeps the saved
// data between two restaurants, so the purchase has to travel through it.
class ShippedPlayerPadsTest : public ShippedFixture {
 protected:
  // Follows cook, carrier and pile in turn and gives -1 when a link is missing, so a broken scene
  // fails the comparison with the pad's stack size instead of crashing.
  static int CookCapacity() {
    const MainPlayer* cook = MainPlayer::Instance.Get();
    const Player* carrier = cook ? cook->player.Get() : nullptr;
    const Stack* pile = carrier ? carrier->stack.Get() : nullptr;
    return pile ? pile->maxNumItems : -1;
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result. The caller must test
  // for null, which stands for a missing object as well as a missing component.
  template <class Pad>
  static Pad* PadAt(const Ref<GameObject>& object, const char* name) {
    GameObject* g = object.Get();
    EXPECT_NE(g, nullptr) << name;
    if (!g) return nullptr;
    EXPECT_EQ(g->name, name);
    return g->GetComponent<Pad>();
  }
  static void ExpectUsableSteps(const CarryPad& pad, bool speeds) {
    EXPECT_TRUE(pad.LevelFileErrors().empty()) << pad.gameObject().Path();
    ASSERT_GE(pad.upgradeLevels.size(), 6u);
    // A set keeps one entry per distinct badge, so two steps sharing a root make it smaller than
    // the step list.
    std::set<const GameObject*> roots;
    for (size_t i = 0; i < pad.upgradeLevels.size(); ++i) {
      roots.insert(pad.upgradeLevels[i]->root.Get());
      if (i == 0) continue;
      EXPECT_GT(pad.upgradeLevels[i]->cost, pad.upgradeLevels[i - 1]->cost) << "step " << i << " costs more";
      const int k = static_cast<int>(i);
      // Step 0 is what the cook starts with, so comparison begins at step 1. Without speeds the
      // stack must grow at each step; with them, either value may.
      const bool more = pad.stackUpgrades.at(i) > pad.stackUpgrades.at(i - 1) ||
                        (speeds && pad.speedUpgrades.at(i) > pad.speedUpgrades.at(i - 1));
      EXPECT_TRUE(more) << pad.gameObject().name << " step " << k << " gives nothing";
      if (speeds) {
        EXPECT_GE(pad.speedUpgrades.at(i), pad.speedUpgrades.at(i - 1)) << "no step slows the cook";
      }
    }
    EXPECT_EQ(roots.size(), pad.upgradeLevels.size()) << "each step shows its own badge";
  }
};

TEST_F(ShippedPlayerPadsTest, EveryRestaurantHasTheThreePadsUnderTheirSharedNames) {
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    // Clears what the previous restaurant saved, so each one is judged at its starting step.
    FreshInstall();
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);
    auto* carry = PadAt<MainPlayerUpgradable>(level->mainPlayerUpgradable, "MainPlayerUpgradable");
    auto* speed = PadAt<MainPlayerUpgradable2>(level->mainPlayerUpgradable2, "MainPlayerUpgradable2");
    auto* tips = PadAt<TipsUpgradable>(level->tipsUpgradable, "TipsUpgradable");
    ASSERT_TRUE(carry && speed && tips);
    ExpectUsableSteps(*carry, false);
    ExpectUsableSteps(*speed, true);
    EXPECT_GE(tips->upgradeCounts, 2);
    EXPECT_FALSE(carry->gameObject().activeSelf()) << "the switch shows the carry-and-speed pad";
    EXPECT_TRUE(speed->gameObject().activeSelf());
    EXPECT_EQ(speed->savePrefix, MainPlayerUpgradable2::kSavePrefix) << "loaded by the cook";
    EXPECT_EQ(CookCapacity(), speed->GetStackSize());
    EXPECT_EQ(speed->ForSale(), want.number > 0) << "nothing for sale in the first restaurant";
    EXPECT_EQ(speed->GetComponent<Collider>()->enabled(), want.number > 0);
    ASSERT_NE(UpgradeTipsCanvas::Instance.Get(), nullptr) << "the tips offer is in the scene";
  }
}

TEST_F(ShippedPlayerPadsTest, AStepBoughtInOneRestaurantIsOwnedInTheNext) {
  Level* level = OpenRestaurant(1);
  ASSERT_NE(level, nullptr);
  auto* speed = level->mainPlayerUpgradable2->GetComponent<MainPlayerUpgradable2>();
  ASSERT_TRUE(speed->ForSale());
  EXPECT_TRUE(speed->AddCoins(speed->GetAmountLeft(), true));
  RunFrames(2);
  EXPECT_EQ(CookCapacity(), speed->GetStackSize());
  const int capacity = CookCapacity();
  EXPECT_GT(capacity, speed->stackUpgrades[0]);
  EXPECT_FALSE(speed->ForSale()) << "one step on level 1";
  // Commits the purchase before the next restaurant opens and reads its step from saved data.
  Prefs::Commit();

  level = OpenRestaurant(2);
  ASSERT_NE(level, nullptr);
  speed = level->mainPlayerUpgradable2->GetComponent<MainPlayerUpgradable2>();
  // Index 1 is the step paid for in restaurant 1, one past the starting step.
  EXPECT_EQ(speed->currIdx, 1);
  EXPECT_EQ(CookCapacity(), capacity);
  EXPECT_TRUE(speed->ForSale()) << "level 2 sells the second step";
}

}  // namespace
}  // namespace bistro::testing
