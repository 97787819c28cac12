/*
 * Runs the main character through its start, its upgrade pads, its timed boosts and its skin
 * changes. Most tests build a level and then the cook, run one frame to start it, change a pad's
 * step or call a boost, and read the effect on the pile, the walker and the skin. Pad steps are
 * noticed when a frame runs, not when they are written, so a frame must pass before the checks.
 * Saved levels have to be in the store before the cook starts.
 */
#include "game/items/main_player.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "engine/core/component_impl.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/economy/coin_group_collect_link.h"
#include "game/monetization/ab_test_manager.h"
#include "game/presentation/pulse.h"

namespace bistro::testing {
namespace {

// Stands in for a coin group and keeps the time it was given to collect its coins.
class CoinGroupProbe final : public Component, public ICoinGroupCollect {
  BISTRO_COMPONENT(CoinGroupProbe)
 public:
  template <class V>
  void Fields(V&) {}
  // Stays at -1 until a collect call arrives, so a group that was missed cannot pass for one that
  // was told 1 second.
  float collectedIn = -1;
  void CollectAllInSeconds(float seconds) override { collectedIn = seconds; }
};
BISTRO_COMPONENT_IMPL(CoinGroupProbe)

class MainPlayerTest : public CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so with the switch off no test
    // goes on to check the wrong pad.
    ASSERT_TRUE(ABTestManager::TestingUpgradePlayerBooth) << "these tests follow the edition's carry-and-speed pad";
    Floor();
  }
  MainPlayer* StartCook(const Vector3& spawn = {0, 0, 0}) {
    MakeLevel(spawn);
    // The cook is placed away from the usual spawn points, so standing on one afterwards proves
    // that its start moved it there.
    MainPlayer* p = Cook({-3, 0, -3});
    RunFrames(1);
    return p;
  }
  // Looks at the left skate only, which stands for the pair.
  bool SkatesShown() const { return skin->leftRollerSkate->gameObject().activeSelf(); }
  Vector3 ModelLocal(MainPlayer* p) const { return p->model->transform().localPosition(); }
};

TEST_F(MainPlayerTest, AtItsStartItLoadsTheLivePadAppliesItAndStandsAtTheSpawnPoint) {
  MainPlayer* p = StartCook({4, 0, 6});
  EXPECT_EQ(MainPlayer::Instance.Get(), p);
  EXPECT_EQ(p->player.Get(), carrier);
  EXPECT_EQ(p->rigidBody.Get(), body);
  EXPECT_EQ(p->upgradable2.Get(), pad2);
  EXPECT_FALSE(pad1->gameObject().activeSelf()) << "the other carry pad is hidden";
  EXPECT_TRUE(pad2->gameObject().activeSelf());
  EXPECT_EQ(pad1->savePrefix, "") << "the hidden pad is not loaded";
  EXPECT_EQ(pad2->savePrefix, MainPlayerUpgradable2::kSavePrefix);
  EXPECT_TRUE(tips->canTrigger) << "the tips pad is loaded";
  EXPECT_EQ(p->startMovementSpeed, MainPlayer::kFluidMovementSpeed) << "the fluidity switch sets the base speed";
  // The base speed is set as well, but the pad's own speed for its current step is what the walker
  // ends up with.
  EXPECT_EQ(walker->movementSpeed, 7) << "the pad's step 0 speed";
  EXPECT_EQ(pile->maxNumItems, 5);
  EXPECT_EQ(pile->numHigh, 5);
  EXPECT_EQ(p->lvlNum, 0);
  EXPECT_FALSE(p->rollerSkatesActive);
  EXPECT_FALSE(SkatesShown());
  EXPECT_FALSE(skin->magnet->activeSelf());
  EXPECT_TRUE(math::ApproxEqual(CookPos(), {4, 0, 6}));
  EXPECT_EQ(p->coinMultiplier, 1);
}

TEST_F(MainPlayerTest, ACapacityStepBoughtOnTheSecondPadAppliesOnTheNextFrameAndPutsTheCookOnSkates) {
  MainPlayer* p = StartCook();
  pad2->currIdx = 1;  // bought during this frame
  // Writing the step changes nothing yet; the next frame compares and applies it.
  EXPECT_EQ(pile->maxNumItems, 5);
  RunFrames(1);
  EXPECT_EQ(pile->maxNumItems, 6);
  EXPECT_EQ(pile->numHigh, 6);
  EXPECT_EQ(p->lvlNum, 1);
  EXPECT_TRUE(p->rollerSkatesActive) << "the first step above 0 puts the cook on skates";
  EXPECT_TRUE(SkatesShown());
  EXPECT_TRUE(control->isSkating);
  EXPECT_TRUE(math::ApproxEqual(ModelLocal(p), {0, MainPlayer::kSkateLift, 0}));
  EXPECT_EQ(walker->movementSpeed, 6.5f) << "the pad's speed wins over the skating speed";
  EXPECT_EQ(skin->leftRollerSkate->colorMr2->material, "PlasticRed") << "skate level 0 up to step 3";

  // Jumps from step 1 straight to 4, so the capacity goes from 6 to 9 in one frame and the skates
  // change their look without passing through the steps between.
  pad2->currIdx = 4;
  RunFrames(1);
  EXPECT_EQ(skin->rightRollerSkate->colorMr2->material, "PlasticYellow") << "the upgraded skates above step 3";
  EXPECT_EQ(walker->movementSpeed, 8);
  EXPECT_EQ(pile->maxNumItems, 9);
}

// The town's stack booth and the carry pad both raise the capacity; the cook carries the larger.
TEST_F(MainPlayerTest, TheCookCarriesTheLargerOfThePadsAndTheStackBoothsCapacity) {
  // With booth level 3 the booth gives 8, which beats the pad's 5 at step 0 but loses to its 9 at
  // step 4. The two are compared, not added.
  struct Case {
    int boothLevel, padStep, capacity;
  } cases[] = {{0, 0, 5}, {3, 0, 8}, {3, 4, 9}, {1, 2, 7}};
  for (const Case& c : cases) {
    // Each case needs a fresh world and store. GoogleTest has already run SetUp once, so the loop
    // tears down first, and the last case is left for the normal TearDown.
    TearDown();
    SetUp();
    // Both values must be saved before StartCook, because they are loaded while the cook starts.
    Prefs::SetInt("player_stack_level", c.boothLevel);
    Prefs::SetInt("MainPlayerUpgrade2currIdx", c.padStep);
    StartCook();
    EXPECT_EQ(pile->maxNumItems, c.capacity) << "booth " << c.boothLevel << ", pad step " << c.padStep;
    EXPECT_EQ(pile->numHigh, c.capacity);
  }
}

TEST_F(MainPlayerTest, OnlyTheLivePadCountsAndTheHiddenOneStaysHidden) {
  MainPlayer* p = StartCook();
  pad1->currIdx = 3;
  // An odd value that would show up at once in the capacity if the hidden pad were ever read.
  pad1->stackUpgrades[3] = 42;
  RunFrames(2);
  EXPECT_EQ(pile->maxNumItems, 5);
  EXPECT_EQ(p->lvlNum, 0);
  EXPECT_FALSE(pad1->gameObject().activeSelf());
  EXPECT_FALSE(p->rollerSkatesActive);
}

TEST_F(MainPlayerTest, ALevelWithoutPadsLeavesCapacityAndSpeedAlone) {
  GameObject* root = world->CreateGameObject("Level2");
  auto* bare = root->AddComponent<Level>();
  tips = world->CreateGameObject("TipsUpgradable", &root->transform())->AddComponent<TipsUpgradable>();
  bare->tipsUpgradable = &tips->gameObject();
  MainPlayer* p = Cook({2, 0, 2});
  // Set before the first frame, to a value other than the usual 5, so that a capacity written
  // during the start would be noticed.
  pile->maxNumItems = 4;
  RunFrames(3);
  EXPECT_FALSE(p->upgradable2);
  EXPECT_TRUE(tips->canTrigger) << "the tips pad loads whichever carry pad is live";
  EXPECT_EQ(pile->maxNumItems, 4);
  EXPECT_EQ(walker->movementSpeed, MainPlayer::kFluidMovementSpeed);
  EXPECT_TRUE(math::ApproxEqual(CookPos(), {2, 0, 2})) << "no spawn point: it stays where it was put";
}

// The end of a boost switches the skates off without asking whether the pad had given them. The
// pad acts only when its step changes, so 30 idle frames bring nothing back, and buying step 3
// restores both the skates and the pad's speed.
TEST_F(MainPlayerTest, ATimedSkateBoostEndingOverPadSkatesLeavesTheCookOnFootAtBaseSpeedUntilTheNextPurchase) {
  MainPlayer* p = StartCook();
  pad2->currIdx = 2;
  RunFrames(1);
  ASSERT_TRUE(p->rollerSkatesActive);
  p->EnableRollerSkatesForTime(2);
  // While the boost runs, the skating speed replaces the pad's speed.
  EXPECT_EQ(walker->movementSpeed, kSkateSpeed);
  RunSeconds(2.1f);
  EXPECT_FALSE(p->rollerSkatesActive);
  EXPECT_FALSE(SkatesShown());
  EXPECT_FALSE(control->isSkating);
  EXPECT_TRUE(math::ApproxEqual(ModelLocal(p), {0, 0, 0}));
  EXPECT_EQ(walker->movementSpeed, p->startMovementSpeed);
  RunFrames(30);
  EXPECT_FALSE(p->rollerSkatesActive) << "nothing gives them back by itself";

  pad2->currIdx = 3;
  RunFrames(1);
  EXPECT_TRUE(p->rollerSkatesActive);
  EXPECT_EQ(walker->movementSpeed, 7.5f);
}

TEST_F(MainPlayerTest, ASecondBoostStartedEarlyEndsWhenTheFirstOneDoes) {
  MainPlayer* p = StartCook();
  p->EnableMagnetForTime(3);
  RunSeconds(1);
  p->EnableMagnetForTime(3);  // would last until 4 s, but the first end comes at 3 s
  // Brings the time to 1 + 2.1 = 3.1 s, just past the first end and well before the second one at
  // 4 s.
  RunSeconds(2.1f);
  EXPECT_FALSE(p->magnetActive);
  EXPECT_FALSE(skin->magnet->activeSelf());
}

TEST_F(MainPlayerTest, TheMagnetCollectsEveryCoinGroupWithinASecond) {
  MainPlayer* p = StartCook();
  auto* a = world->CreateGameObject("Coins1")->AddComponent<CoinGroupProbe>();
  auto* b = world->CreateGameObject("Coins2")->AddComponent<CoinGroupProbe>();
  // Both groups exist before this call and no frame runs after it, so the magnet must find and
  // tell them at the moment it is switched on.
  p->EnableMagnet();
  EXPECT_TRUE(p->magnetActive);
  EXPECT_TRUE(skin->magnet->activeSelf());
  EXPECT_EQ(a->collectedIn, 1);
  EXPECT_EQ(b->collectedIn, 1);
  p->DisableMagnet();
  EXPECT_FALSE(skin->magnet->activeSelf());
}

TEST_F(MainPlayerTest, DoubleEarningsLastTheirTimeWithTheBadge) {
  MainPlayer* p = StartCook();
  GameObject* badge = world->CreateGameObject("X2Badge");
  // Hidden first, so that a visible badge can only come from the boost.
  badge->SetActive(false);
  p->coinMultiplierUI = badge;
  p->EnableDoubleEarnings(1.5f);
  EXPECT_EQ(p->coinMultiplier, 2);
  EXPECT_TRUE(badge->activeSelf());
  RunSeconds(1.6f);
  EXPECT_EQ(p->coinMultiplier, 1);
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(MainPlayerTest, ACookBelowTheFloorHeightIsPutBackAtZeroOnTheNextFrame) {
  StartCook();
  // Only the height may be corrected; x and z must survive.
  body->SetPosition({2, -0.7f, 1});
  RunFrames(1);
  EXPECT_NEAR(CookPos().y, 0, 1e-3f);
  EXPECT_NEAR(CookPos().x, 2, 1e-3f);
  EXPECT_NEAR(CookPos().z, 1, 1e-3f);
}

TEST_F(MainPlayerTest, ANewSkinKeepsTheBoostsShownAndTheCarryPose) {
  MainPlayer* p = StartCook();
  p->EnableRollerSkates();
  p->EnableMagnet();
  // Switching the parts off on the skin alone imitates a new skin that shows nothing, while the
  // player still counts both boosts as active. SetSkinIndex has to show them again from that
  // state.
  skin->DisableRollerSkates();
  skin->DisableMagnet();
  p->SetSkinIndex(0);
  EXPECT_TRUE(SkatesShown());
  EXPECT_TRUE(skin->magnet->activeSelf());
  // The control holds the skin through its interface, so the pointer is converted before the
  // comparison.
  EXPECT_EQ(control->skin.Get(), static_cast<ISkin*>(skin));
}

TEST_F(MainPlayerTest, WithoutALevelItKeepsItsPlaceAndItsWalkingSpeed) {
  // StartCook is avoided here because it would make a level.
  MainPlayer* p = Cook({1, 0, 2});
  RunFrames(2);
  EXPECT_TRUE(math::ApproxEqual(CookPos(), {1, 0, 2}));
  EXPECT_EQ(walker->movementSpeed, MainPlayer::kFluidMovementSpeed);
  EXPECT_EQ(pile->maxNumItems, 5);
  EXPECT_EQ(p->lvlNum, 0);
}

TEST_F(MainPlayerTest, WalkToPositionHandsTheCookToANavigationAgent) {
  MainPlayer* p = StartCook();
  // Turned by 90 degrees first, so that there is a rotation for the walk to undo within the 0.3 s
  // below.
  turn->target->SetLocalEulerAngles({0, 90, 0});
  p->WalkToPosition({5, 0, 5});
  auto* agent = p->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->angularSpeed, MainPlayer::kWalkToAngularSpeed);
  // The walker, the input and the turning are all switched off, so that they do not steer against
  // the agent.
  EXPECT_FALSE(walker->enabled());
  EXPECT_FALSE(input->enabled());
  EXPECT_FALSE(turn->enabled());
  EXPECT_FALSE(body->isKinematic);
  RunSeconds(0.3f);
  EXPECT_TRUE(math::ApproxEqual(turn->target->localRotation(), math::kIdentity, 1e-3f));
}

TEST_F(MainPlayerTest, PulseBeatsTheModelsPulse) {
  MainPlayer* p = StartCook();
  auto* pulse = p->model->AddComponent<bistro::Pulse>();
  p->Pulse();
  // Measured halfway through the beat, while the model is still enlarged.
  RunFrames(pulse->frames / 2);
  EXPECT_GT(p->model->transform().localScale().x, 1.05f);
}

}  // namespace
}  // namespace bistro::testing
