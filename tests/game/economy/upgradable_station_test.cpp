// Rebuilt stations under an upgrade pad: each form holds its own cooker, and
// the cooker on the form that shows restores the piles all forms share.
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_level.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/station_save.h"
#include "game/kitchen/kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Has to equal the save prefix of a pad named BurgerUpgradable on level number 3. If the name in
// CookerPad() changes and this doesn't, the values stored by the tests are never read.
constexpr const char* kPrefix = "LVL3BurgerUpgradable";

// Upgrades its pad in its first Update, before any station's Update of that frame.
class UpgradeOnFirstUpdate final : public Component {
  BISTRO_COMPONENT(UpgradeOnFirstUpdate)
 public:
  Ref<Upgradable> pad;
  // Keeps the upgrade to a single one. Without it, the second frame of the first test would move
  // the pad on to form 2 and hide the cooker being checked.
  bool done = false;
  template <class V>
  void Fields(V&) {}
  int ExecutionOrder() const override { return -1000; }
  void Update() override {
    if (done) return;
    done = true;
    if (Upgradable* p = pad.Get()) p->Upgrade(false);
  }
};
BISTRO_COMPONENT_IMPL(UpgradeOnFirstUpdate)

class UpgradableStationTest : public KitchenFixture {
 protected:
  // A pad with three burger-cooker forms, the cooker of form i at level i.
  Upgradable* CookerPad() {
    GameObject* g = world->CreateGameObject("BurgerUpgradable");
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* pad = g->AddComponent<Upgradable>();
    GameObject* tpl = Resources::Load("Stations/BurgerCooker");
    // A fatal ASSERT can't be used in a function that returns a value, so a missing template is
    // reported here and null cookers are stored below. The tests then assert cookers[1] before
    // using it.
    EXPECT_NE(tpl, nullptr);
    cookers.clear();
    for (int i = 0; i < 3; ++i) {
      GameObject* form = world->CreateGameObject("Form" + std::to_string(i), &g->transform());
      auto* lvl = world->CreateGameObject("Level" + std::to_string(i), &g->transform())->AddComponent<UpgradeLevel>();
      lvl->root = form;
      pad->upgradeLevels.emplace_back(lvl);
      Cooker* c = tpl ? world->Instantiate(*tpl, &form->transform())->GetComponent<Cooker>() : nullptr;
      if (c) c->level = i;
      cookers.push_back(c);
    }
    return pad;
  }
  // Counts items on the belt too, because a cooker may send one off in the very frame that
  // restores its pile: 5 on the pile and 1 moving still make 6.
  static int Held(const Cooker& c) { return c.rawStack->Count() + static_cast<int>(c.movingItems.size()); }

  std::vector<Cooker*> cookers;
};

TEST_F(UpgradableStationTest, TheNewFormRestoresTheSharedPilesWithinItsCapacities) {
  // Stored before the pad exists, so the values are in place when the first cooker starts.
  Prefs::SetInt(std::string(kPrefix) + "raw", 6);
  Prefs::SetInt(std::string(kPrefix) + "cooked", 4);
  Upgradable* pad = CookerPad();
  ASSERT_NE(cookers[1], nullptr);
  world->CreateGameObject("Upgrader")->AddComponent<UpgradeOnFirstUpdate>()->pad = pad;
  RunFrames(1);
  EXPECT_TRUE(cookers[0]->started()) << "the first form restored the piles";
  EXPECT_FALSE(cookers[0]->gameObject().activeInHierarchy()) << "and was hidden by the upgrade";
  EXPECT_EQ(cookers[0]->rawStack->Count() + cookers[0]->cookedStack->Count(), 0)
      << "its items went with it: the next form restores them from the save";
  EXPECT_FALSE(cookers[1]->started());

  // The upgrade ran inside the first frame, and the newly shown cooker starts only in this one.
  RunFrames(1);
  ASSERT_TRUE(cookers[1]->started());
  EXPECT_EQ(Held(*cookers[1]), 6) << "on its pile or just sent onto the belt";
  EXPECT_EQ(cookers[1]->cookedStack->Count(), 4);
  EXPECT_EQ(cookers[1]->rawStack->maxNumItems, 12) << "its own level's capacity";
  EXPECT_EQ(cookers[1]->cookedStack->maxNumItems, 12);
  EXPECT_FALSE(cookers[2]->started()) << "forms not shown never start";
}

TEST_F(UpgradableStationTest, AfterARestartOnlyTheCurrentFormRestores) {
  // With index 1 stored, form 0 is never shown, so its cooker neither starts nor takes the piles.
  Prefs::SetInt(std::string(kPrefix) + "currIdx", 1);
  Prefs::SetInt(std::string(kPrefix) + "raw", 6);
  Prefs::SetInt(std::string(kPrefix) + "cooked", 4);
  Upgradable* pad = CookerPad();
  ASSERT_NE(cookers[1], nullptr);
  RunFrames(1);
  EXPECT_TRUE(cookers[1]->gameObject().activeInHierarchy());
  EXPECT_EQ(Held(*cookers[1]), 6);
  EXPECT_EQ(cookers[1]->cookedStack->Count(), 4);
  EXPECT_FALSE(cookers[0]->started());
  EXPECT_FALSE(cookers[2]->started());
  EXPECT_TRUE(StationIsCurrentUpgrade(*cookers[1]));
  EXPECT_FALSE(StationIsCurrentUpgrade(*cookers[0]));

  // A form shown out of turn does not restore: the piles belong to the current one.
  pad->ShowAll();
  RunFrames(1);
  ASSERT_TRUE(cookers[2]->started());
  EXPECT_EQ(cookers[2]->rawStack->Count() + cookers[2]->cookedStack->Count(), 0);
}

}  // namespace
}  // namespace bistro::testing
