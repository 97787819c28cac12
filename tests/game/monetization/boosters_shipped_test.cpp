// The shipped booster templates: a model to see, a trigger to step into, the
// arrow, and names and free uses that the offer reads.
#include <gtest/gtest.h>

#include "booster_fixture.h"
#include "shipped_templates.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/presentation/sound_manager.h"

namespace bistro::testing {
namespace {

class BoostersShippedTest : public BoosterFixture {};

TEST_F(BoostersShippedTest, EachTemplateHasAModelATriggerAnArrowAndItsKindsNames) {
  struct Case {
    const char* templ;
    const char* name;
    bool hasVideo;
  };
  const std::vector<Case> cases{{"Boosters/MoneyBag", "Free Coins", true},
                                {"Boosters/Magnet", "Magnet", true},
                                {"Boosters/RollerSkates", "Roller Skates", false},
                                {"Boosters/CoinDoubler", "2x Earnings", true},
                                {"Boosters/InfiniteStack", "Infinite Stack", true},
                                {"Boosters/FreeUpgrade", "Free Upgrade", true}};
  // Added up over the six templates: no single kind has to be free, but a new player must find at
  // least two free uses on each of the first two levels.
  int level0Free = 0, level1Free = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    GameObject* t = LoadShipped(c.templ);
    ASSERT_NE(t, nullptr);
    const Booster* b = t->GetComponent<Booster>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->boosterName, c.name);
    // An empty ad type means that the kind has no video. In this list that is true of the roller
    // skates alone.
    EXPECT_EQ(RVUIManager::GetAdType(b->boosterName).empty(), !c.hasVideo);
    EXPECT_FALSE(b->boosterCNName.empty());
    EXPECT_FALSE(b->description.empty());
    EXPECT_FALSE(b->isPermanent) << "drawn by the manager: destroyed once used";
    const SphereCollider* trigger = t->GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    ASSERT_NE(b->visualGO.Get(), nullptr);
    EXPECT_GE(b->visualGO->GetComponentsInChildren<MeshRenderer>(true).size(), 3u) << "a model of several parts";
    ASSERT_NE(b->arrow.Get(), nullptr);
    // Hidden in the template. The next test sees it switched on in a copy that is free.
    EXPECT_FALSE(b->arrow->activeSelf());
    level0Free += b->level0FreeTimes;
    level1Free += b->level1FreeTimes;
  }
  EXPECT_GE(level0Free, 2);
  EXPECT_GE(level1Free, 2);
}

TEST_F(BoostersShippedTest, AFreeBoosterShowsItsArrowAndTakingOneSounds) {
  // Has to come before the restaurant opens, or there would be no sound manager to ask below.
  LoadScene("Loading");  // the sound manager with its clips comes with it
  RunFrames(1);
  ASSERT_TRUE(Open(0));
  Booster* b = Put("Boosters/Magnet");
  ASSERT_TRUE(b->IsFree());
  // Checked without running a frame: the arrow is already on when Put returns.
  EXPECT_TRUE(b->arrow->activeSelf());
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(sounds->unlockSound.Get(), nullptr);
  // Silent before the purchase, even with the booster on the floor, so the sound heard below
  // belongs to taking it.
  EXPECT_FALSE(sounds->unlockSound->isPlaying());
  // Waits until the popup has slid in, so the purchase happens on an offer that is fully open.
  Offer(*b);
  offer->BuyFree();
  RunFrames(1);
  EXPECT_TRUE(sounds->unlockSound->isPlaying());
  EXPECT_TRUE(cook->magnetActive);
}

}  // namespace
}  // namespace bistro::testing
