/*
 * Checks the player's gem and star balances, their saved copies in Prefs, and the labels that show
 * them. Profiles are reached through PlayerProfile::Instance(), which creates one on demand in the
 * persistent scene and then keeps returning it. Gems are loaded from Prefs while stars start at
 * 25. Adding and using write the new balance to Prefs at once, whereas the setters change only
 * memory. The labels read the profile as frames run, so a frame must pass before their text is
 * compared.
 */
#include "game/economy/player_profile.h"

#include <gtest/gtest.h>

#include "game/economy/gem_count.h"
#include "game/economy/star_count.h"
#include "game/items/items_fixture.h"

namespace bistro::testing {
namespace {

class PlayerProfileTest : public ItemsFixture {};

TEST_F(PlayerProfileTest, MadeOnFirstUseAndKeptAcrossScenes) {
  PlayerProfile* p = PlayerProfile::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().name, "PlayerProfile");
  EXPECT_EQ(p->gameObject().sceneId(), World::kPersistentScene);
  EXPECT_EQ(PlayerProfile::Instance(), p);
}

TEST_F(PlayerProfileTest, GemsComeFromTheSaveAndStarsStartAt25) {
  struct Case {
    int savedGems, savedStars, gems;
  };
  // The -5 case shows that a negative saved gem count is raised to 0 on loading, although the
  // running balance may go below zero.
  for (const Case& c : {Case{40, 3, 40}, Case{-5, 100, 0}, Case{0, 25, 0}}) {
    Prefs::SetInt("gems", c.savedGems);
    Prefs::SetInt("stars", c.savedStars);
    world = std::make_unique<World>();  // a new start of the game
    PlayerProfile* p = PlayerProfile::Instance();
    EXPECT_EQ(p->gems(), c.gems);
    EXPECT_EQ(p->stars(), 25) << "whatever was saved (" << c.savedStars << ")";
  }
}

TEST_F(PlayerProfileTest, GemsAndStarsAreSavedUnderTheirKeys) {
  PlayerProfile* p = PlayerProfile::Instance();
  p->AddGems(30);
  EXPECT_EQ(Prefs::GetInt("gems"), 30);
  EXPECT_TRUE(p->UseGems(10));
  EXPECT_EQ(Prefs::GetInt("gems"), 20);
  // A use larger than the balance is refused whole: 21 against 20 takes nothing.
  EXPECT_FALSE(p->UseGems(21));
  EXPECT_EQ(p->gems(), 20);
  EXPECT_TRUE(p->UseGems(-50));  // a negative use adds
  EXPECT_EQ(p->gems(), 70);
  EXPECT_EQ(Prefs::GetInt("gems"), 70);

  EXPECT_TRUE(p->UseStars(25));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("stars", -1), 0);
  EXPECT_FALSE(p->UseStars(1));
  p->AddStars(4);
  EXPECT_EQ(Prefs::GetInt("stars"), 4);
  p->AddGems(-100);  // no lower bound on adding
  EXPECT_EQ(p->gems(), -30);
}

TEST_F(PlayerProfileTest, SettersStoreWithoutSaving) {
  PlayerProfile* p = PlayerProfile::Instance();
  p->SetGems(9);
  p->SetStars(2);
  EXPECT_EQ(p->gems(), 9);
  EXPECT_EQ(p->stars(), 2);
  EXPECT_FALSE(Prefs::HasKey("gems"));
  EXPECT_FALSE(Prefs::HasKey("stars"));
}

TEST_F(PlayerProfileTest, ASecondProfileRemovesItself) {
  PlayerProfile* first = PlayerProfile::Instance();
  GameObject* copy = world->CreateGameObject("AnotherProfile");
  Ref<GameObject> copyRef(copy);
  copy->AddComponent<PlayerProfile>();
  // The extra profile removes its whole object, and the Ref tests false once that object is gone.
  RunFrames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(PlayerProfile::Instance(), first);
}

TEST_F(PlayerProfileTest, CounterLabelsShowTheProfile) {
  Prefs::SetInt("gems", 12);
  GameObject* gems = world->CreateGameObject("Gems");
  gems->AddComponent<ui::Text>();
  gems->AddComponent<GemCount>();
  GameObject* stars = world->CreateGameObject("Stars");
  stars->AddComponent<ui::Text>();
  stars->AddComponent<StarCount>();
  RunFrames(1);
  EXPECT_EQ(gems->GetComponent<ui::Text>()->text, "12");
  EXPECT_EQ(stars->GetComponent<ui::Text>()->text, "25");
  PlayerProfile::Instance()->UseStars(5);
  RunFrames(1);
  EXPECT_EQ(stars->GetComponent<ui::Text>()->text, "20");
}

}  // namespace
}  // namespace bistro::testing
