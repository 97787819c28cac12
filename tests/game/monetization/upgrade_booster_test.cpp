// The free-upgrade booster in the shipped first restaurant: the station it
// picks, its preview, the level it gives and when it gives itself up.
#include "game/monetization/upgrade_booster.h"

#include "booster_fixture.h"
#include "engine/render/camera.h"
#include "game/levels/service_stats.h"

namespace bistro::testing {
namespace {

// The tests open the shipped level and then narrow its stations, so that the booster's pick is
// known in advance.
class UpgradeBoosterTest : public BoosterFixture {
 protected:
  // Leaves `keep` the only station that can go up a level.
  void OnlyUpgradable(Upgradable* keep) {
    for (Upgradable* pad : world->FindObjectsOfType<Upgradable>(false))
      if (pad != keep) pad->gameObject().SetActive(false);
  }
};

TEST_F(UpgradeBoosterTest, ItNamesTheStationItUpgradesShowsItAndGivesOneFreeLevel) {
  ASSERT_TRUE(Open(0));
  Upgradable* truck = nullptr;
  for (Upgradable* pad : world->FindObjectsOfType<Upgradable>(false))
    if (pad->gameObject().name == "Truck1Upgrade") truck = pad;
  ASSERT_NE(truck, nullptr);
  ASSERT_TRUE(truck->HasUpgrade());
  OnlyUpgradable(truck);
  // Level and free-coin total are read before the booster exists, because the later checks compare
  // against them.
  const int idx = truck->currIdx;
  const int granted = ServiceStats::Of(*world).coinsPaidForFree;

  Ref<Booster> b = Put("Boosters/FreeUpgrade");
  auto* upgrade = static_cast<UpgradeBooster*>(b.Get());
  EXPECT_EQ(upgrade->selectedUpgradable.Get(), truck);
  // currIdx counts from zero while the text counts from one and names the next level: at currIdx 0
  // the station shows as level 1 and the offer reads "Level 2".
  EXPECT_EQ(upgrade->description,
            "Upgrade " + UpgradeBooster::StationName(*truck) + " to Level " + std::to_string(idx + 2));
  EXPECT_FALSE(b->arrow->activeSelf()) << "a free upgrade shows no arrow";

  const std::string rt = b->GetRT();
  ASSERT_FALSE(rt.empty());
  // A second call must hand back the same texture name, not build another preview.
  EXPECT_EQ(b->GetRT(), rt) << "made once";
  ASSERT_NE(upgrade->camGO.Get(), nullptr);
  const Camera* camera = upgrade->camGO->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->targetTexture, rt);
  EXPECT_EQ(camera->targetWidth, 128);
  EXPECT_TRUE(math::ApproxEqual(upgrade->camGO->transform().position(),
                                truck->transform().position() + UpgradeBooster::kCameraOffset));
  Offer(*b);
  EXPECT_TRUE(offer->rawImg->gameObject().activeSelf());
  EXPECT_EQ(offer->rawImg->texture, rt);
  EXPECT_EQ(offer->imgDescText->text, upgrade->description);
  EXPECT_EQ(offer->descriptionText->text, "");

  // The handle is copied out first: the purchase destroys the booster, so its camGO field can't be
  // read afterwards. The handle reads null once the camera object is gone.
  Ref<GameObject> cam = upgrade->camGO;
  b->isFirstFree = true;
  offer->BuyFree();
  RunSeconds(1);
  EXPECT_EQ(truck->currIdx, idx + 1);
  EXPECT_GT(ServiceStats::Of(*world).coinsPaidForFree, granted);
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_EQ(cam.Get(), nullptr) << "the preview goes with the booster";
}

TEST_F(UpgradeBoosterTest, ItGivesItselfUpOnceItsStationHasNoNextLevel) {
  ASSERT_TRUE(Open(0));
  // With one template in the list, the manager's draw can give nothing but this booster, and a
  // zero timer makes the draw due in the next frame.
  manager->boosters = {Template("Boosters/FreeUpgrade")};
  manager->spawnTimer = 0;
  RunFrames(1);
  ASSERT_NE(manager->currBooster.Get(), nullptr);
  Ref<GameObject> b = manager->currBooster;
  auto* upgrade = b->GetComponent<UpgradeBooster>();
  Upgradable* station = upgrade->selectedUpgradable.Get();
  ASSERT_NE(station, nullptr);
  // Passing null switches off the booster's own station too. The object still exists, so the
  // pointer stays usable for the upgrades that follow.
  OnlyUpgradable(nullptr);  // nothing else for the next draw to pick
  while (station->HasUpgrade()) station->Upgrade(false);
  RunFrames(2);
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_EQ(manager->currBooster.Get(), nullptr);
  // A timer at or below zero means the manager didn't begin a new wait after the booster gave up.
  EXPECT_LE(manager->spawnTimer, 0) << "drawn again at once";
}

}  // namespace
}  // namespace bistro::testing
