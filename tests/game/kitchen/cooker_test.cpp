// The cooker's belt, its capacity check and its saved piles, on the shipped
// burger cooker template.
#include "game/kitchen/cooker.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Drives a burger cooker frame by frame and checks its belt, its piles and its saved counts. Raw
// items dropped on rawStack move to movingItems when the interval timer and the room on the output
// pile allow it, turn from Raw to Cooked on the way and land on cookedStack. Tests set the level
// and the capacity lists straight after spawning, because the first frame turns them into speed,
// interval and pile limits and restores the counts stored under this prefix. Restarting the world
// or calling Clear then shows which counts outlive the cooker.
constexpr const char* kPrefix = "LVL3BurgerCooker";

class CookerTest : public KitchenFixture {
 protected:
  // A gtest ASSERT needs a void function, so this one can only record the failure. Callers have to
  // assert on the result themselves before using it.
  Cooker* NewCooker() {
    Cooker* c = Spawn<Cooker>("Stations/BurgerCooker");
    EXPECT_NE(c, nullptr);
    return c;
  }
  // Puts items straight on the piles, with no carrier or pool involved. A failed ASSERT leaves
  // this helper but not the calling test.
  void Drop(Cooker& c, int raw, int cooked) {
    for (int i = 0; i < raw; ++i) ASSERT_TRUE(c.rawStack->AddItem(Item("Items/BurgerRaw")));
    for (int i = 0; i < cooked; ++i) ASSERT_TRUE(c.cookedStack->AddItem(Item("Items/BurgerCooked")));
  }
  // Counts the items that have left the raw pile, so it holds only while nothing else adds to or
  // takes from that pile after the drop. With 5 dropped and 3 left it gives 2.
  static int Started(const Cooker& c, int dropped) { return dropped - c.rawStack->Count(); }
};

struct SpeedCase {
  int level;
  float speed;
  float timeBetweenItems;
};

class CookerSpeed : public CookerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CookerSpeed, SpeedAndSpacingGrowWithTheLevel) {
  const SpeedCase& s = GetParam();
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  c->level = s.level;
  // Speed and interval are read after a frame, since that is when the level set above takes
  // effect.
  RunFrames(1);
  EXPECT_NEAR(c->speed, s.speed, 1e-6);
  EXPECT_NEAR(c->timeBetweenItems, s.timeBetweenItems, 1e-3);
  EXPECT_NEAR(c->scrollTex->speed, s.speed * -3.1f, 1e-6);
  // Items on the belt are always the same distance apart.
  EXPECT_NEAR(c->speed * 60 * c->timeBetweenItems, 2.4f, 1e-4);
}

// The interval is 0.04 / speed: 0.04 / 0.015 = 2.667, 0.04 / 0.0225 = 1.778 and 0.04 / 0.03 =
// 1.333. Multiplied by speed * 60 units per second, each gives the same spacing of 2.4.
INSTANTIATE_TEST_SUITE_P(Levels, CookerSpeed,
                         ::testing::Values(SpeedCase{0, 0.015f, 2.667f}, SpeedCase{1, 0.0225f, 1.778f},
                                           SpeedCase{2, 0.03f, 1.333f}));

// The belt's slats travel with what rides on it, and everything stands still
// on an idle cooker: before the first item, and again once the last has landed.
TEST_F(CookerTest, TheBeltScrollsWithItsItemsWhileRunningAndStopsWhenIdle) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  ScrollTexture* belt = c->scrollTex.Get();
  ASSERT_NE(belt, nullptr);
  ASSERT_FALSE(belt->slats.empty());
  Transform* slat = belt->slats[0].Get();
  Transform* roller = c->treadWheels.at(0).Get();
  ASSERT_TRUE(slat && roller);
  // Gives the cooker time to start, so that the idle baseline below is not taken in the middle of
  // its setup.
  RunSeconds(0.5f);
  const Vector2 idleOffset = belt->textureOffset;
  const Vector3 idleSlat = slat->localPosition();
  const Quaternion idleRoller = roller->localRotation();
  RunSeconds(1);
  EXPECT_EQ(belt->textureOffset, idleOffset) << "an idle cooker's belt stands still";
  EXPECT_EQ(slat->localPosition(), idleSlat);
  EXPECT_EQ(roller->localRotation(), idleRoller);

  Drop(*c, 1, 0);
  RunFrames(3);
  ASSERT_EQ(c->movingItems.size(), 1u);
  Transform& item = c->movingItems[0]->transform();
  // Positions are sampled with the item already riding, so the three travels measured below cover
  // the same half second.
  const float itemFrom = item.position().z, slatFrom = slat->localPosition().z, offsetFrom = belt->textureOffset.y;
  RunSeconds(0.5f);
  ASSERT_EQ(c->movingItems.size(), 1u);
  const float itemTravel = itemFrom - item.position().z;
  // At level 0 this is 0.015 * 60 * 0.5 = 0.45 units. Items ride towards smaller z, hence the
  // start minus the current position.
  EXPECT_NEAR(itemTravel, c->speed * 60 * 0.5f, 0.05f);
  EXPECT_NE(belt->textureOffset.y, offsetFrom) << "the belt scrolls while it runs";
  // A slat that reaches the end jumps back by slatLoop, which would make the plain difference
  // negative. Adding one loop and taking the remainder gives the true travel in both cases,
  // provided the slat moved less than a full loop.
  const float slatTravel = std::fmod(slatFrom - slat->localPosition().z + belt->slatLoop, belt->slatLoop);
  EXPECT_NEAR(slatTravel, itemTravel, 0.01f) << "the slats carry the item along";
  EXPECT_NE(roller->localRotation(), idleRoller) << "the rollers turn";

  ASSERT_TRUE(RunUntil([&] { return c->movingItems.empty(); }, 15));
  EXPECT_EQ(c->cookedStack->Count(), 1);
  // Lets the belt settle after the landing before the second idle baseline is taken.
  RunFrames(2);
  const Vector2 doneOffset = belt->textureOffset;
  const Vector3 doneSlat = slat->localPosition();
  RunSeconds(1);
  EXPECT_EQ(belt->textureOffset, doneOffset) << "stopped again once the belt is empty";
  EXPECT_EQ(slat->localPosition(), doneSlat);
}

TEST_F(CookerTest, FiveRawItemsLeaveThePileOneEveryIntervalAtLevelZero) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  Drop(*c, 5, 0);
  RunFrames(1);
  // A full interval is not waited out for the first item: it leaves in the very first frame.
  EXPECT_EQ(Started(*c, 5), 1) << "the timer starts at 0";
  ASSERT_EQ(c->movingItems.size(), 1u);
  EXPECT_NEAR(c->movingItems[0]->transform().position().z, c->startPos->position().z, 0.05f);

  const float firstAt = Time::time;
  ASSERT_TRUE(RunUntil([&] { return Started(*c, 5) == 2; }, 5));
  // Time is sampled between frames, so the measured interval may be off by a frame at either end.
  EXPECT_NEAR(Time::time - firstAt, 2.667f, 2 * kStep);
  const float secondAt = Time::time;
  ASSERT_TRUE(RunUntil([&] { return Started(*c, 5) == 3; }, 5));
  EXPECT_NEAR(Time::time - secondAt, 2.667f, 2 * kStep);
}

// Frames between items going on the belt. An interval of a whole number of
// frames takes exactly that many; level 1's 1.778 s (53.3 frames of 1/30 s)
// takes 53 or 54 and three of them take 160.
struct BeltCase {
  int level;
  float step;
  int every;        // frames per interval; 0: not a whole number
  int threeTotal;  // frames for three intervals
};

// Runs the same four-item schedule at two frame lengths per level, to show that the rhythm follows
// elapsed time and not the number of frames.
class BeltRhythm : public CookerTest, public ::testing::WithParamInterface<BeltCase> {};

TEST_P(BeltRhythm, ItemsGoOnTheBeltOnTheFrameTheirIntervalEnds) {
  const BeltCase& b = GetParam();
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  c->level = b.level;
  // Both limits are well above the four items used, so a full output pile cannot hold the belt
  // back and only the timer decides when an item starts.
  c->rawStackLevelMax = {8, 8, 8};
  c->cookedStackLevelMax = {20, 20, 20};
  // The items are dropped before the first frame applies the level lists, so the pile's own limit
  // is set here as well.
  c->rawStack->maxNumItems = 8;
  Drop(*c, 4, 0);
  std::vector<int> startedOn;
  // The fourth item is due on frame 1 + threeTotal, for example 241 when threeTotal is 240. The
  // bound of four times threeTotal only ends the loop if the belt stalls.
  for (int frame = 1; frame <= 4 * b.threeTotal && startedOn.size() < 4; ++frame) {
    const int before = Started(*c, 4);
    RunFrames(1, b.step);
    if (Started(*c, 4) > before) startedOn.push_back(frame);
    // Comparing with the count from before the frame limits this check to the one frame in which
    // the second item starts. Later frames also see two entries in startedOn, but by then the
    // items may have moved on.
    if (startedOn.size() == 2 && Started(*c, 4) > before && b.every) {
      // Both items have ridden the same belt speed for whole frames: 2.4 units apart.
      ASSERT_EQ(c->movingItems.size(), 2u);
      EXPECT_NEAR(math::Distance(c->movingItems[0]->transform().position(), c->movingItems[1]->transform().position()),
                  2.4f, 1e-3f);
    }
  }
  ASSERT_EQ(startedOn.size(), 4u);
  EXPECT_EQ(startedOn[0], 1) << "the timer starts at 0";
  for (size_t i = 1; i < startedOn.size(); ++i) {
    const int gap = startedOn[i] - startedOn[i - 1];
    // For an interval that is not a whole number of frames, integer division gives the lower of
    // the two allowed gaps: 160 / 3 = 53, so 53 or 54 passes, and 320 / 3 = 106, so 106 or 107
    // passes.
    if (b.every)
      EXPECT_EQ(gap, b.every) << "interval " << i;
    else
      EXPECT_TRUE(gap == b.threeTotal / 3 || gap == b.threeTotal / 3 + 1) << "interval " << i << ": " << gap;
  }
  // Catches a timer that drops the part of a frame left over at the end of an interval. Rounding
  // 53.3 up each time would give 3 * 54 = 162 frames, while carrying the remainder gives 160.
  EXPECT_EQ(startedOn[3] - startedOn[0], b.threeTotal);
}

INSTANTIATE_TEST_SUITE_P(Levels, BeltRhythm,
                         ::testing::Values(BeltCase{0, 1.0f / 30, 80, 240}, BeltCase{0, 1.0f / 60, 160, 480},
                                           BeltCase{1, 1.0f / 30, 0, 160}, BeltCase{1, 1.0f / 60, 0, 320},
                                           BeltCase{2, 1.0f / 30, 40, 120}, BeltCase{2, 1.0f / 60, 80, 240}));

TEST_F(CookerTest, ARawItemIsCookedHalfwayAndLandsOnTheOutputPile) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  Drop(*c, 1, 0);
  RunFrames(1);
  ASSERT_EQ(c->movingItems.size(), 1u);
  EXPECT_EQ(c->movingItems[0]->itemType, ItemType::Raw);
  // 1.8 units to the grill at 0.9 units per second.
  RunSeconds(2.2f);
  ASSERT_EQ(c->movingItems.size(), 1u);
  EXPECT_EQ(c->movingItems[0]->itemType, ItemType::Cooked);
  EXPECT_EQ(c->GetTotalItemsCount(), 1) << "a dish on the belt keeps the cooker busy";
  EXPECT_EQ(c->GetReadyItemsCount(), 0);
  // Together with the 2.2 s above this makes 5.7 s, or about 5.1 units at 0.9 units per second,
  // enough to reach the end of the belt.
  RunSeconds(3.5f);
  EXPECT_TRUE(c->movingItems.empty());
  EXPECT_EQ(c->GetReadyItemsCount(), 1);
  EXPECT_EQ(c->cookedStack->TopItem()->itemType, ItemType::Cooked);
  EXPECT_EQ(Prefs::GetInt(std::string(kPrefix) + "cooked"), 1);
}

TEST_F(CookerTest, TheBeltWaitsWhileItsItemsWouldFillTheOutputPile) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  // The list has one entry, which is the capacity at level 0. Three cooked items leave room for a
  // single one from the belt.
  c->cookedStackLevelMax = {4};
  Drop(*c, 3, 3);
  RunFrames(1);
  EXPECT_EQ(Started(*c, 3), 1);
  // More than four intervals of 2.667 s pass, so the timer has long run out and only the capacity
  // check can be holding the two raw items back.
  RunSeconds(12);
  EXPECT_EQ(Started(*c, 3), 1) << "3 dishes + 1 on the belt fill a pile of 4";
  EXPECT_EQ(c->cookedStack->Count(), 4);
  EXPECT_TRUE(c->movingItems.empty());

  // Taking through the pool is how a carrier empties the pile. The taken item stays in the world
  // until it is destroyed here.
  auto* pool = c->cookedStack->GetComponent<ItemPool>();
  ASSERT_NE(pool, nullptr);
  StackItem* taken = pool->TakeItem();
  ASSERT_NE(taken, nullptr);
  world->Destroy(&taken->gameObject());
  // One place is free again, so one more item may start. The limit of 3 s leaves room for a whole
  // interval of 2.667 s.
  ASSERT_TRUE(RunUntil([&] { return Started(*c, 3) == 2; }, 3));
  RunSeconds(12);
  EXPECT_EQ(Started(*c, 3), 2);
  EXPECT_EQ(c->cookedStack->Count(), 4);
}

TEST_F(CookerTest, PilesSurviveARestartAndBeltItemsAreLost) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  Drop(*c, 3, 3);
  RunFrames(1);  // one raw item goes on the belt
  ASSERT_EQ(c->rawStack->Count(), 2);
  ASSERT_EQ(c->movingItems.size(), 1u);

  Restart();
  c = NewCooker();
  ASSERT_NE(c, nullptr);
  RunFrames(1);
  EXPECT_EQ(c->cookedStack->Count(), 3);
  // The first frame after the restart both restores the pile and starts an item, so pile and belt
  // are added up: the 2 saved items and not the 3 dropped ones.
  EXPECT_EQ(c->rawStack->Count() + static_cast<int>(c->movingItems.size()), 2);
  EXPECT_EQ(c->movingItems.size(), 1u) << "only a restored item is on the belt";
}

TEST_F(CookerTest, ItemsTakenByACarrierStayTakenAfterARestart) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  c->cookedStackLevelMax = {8};
  Drop(*c, 0, 5);
  RunFrames(1);
  auto* pool = c->cookedStack->GetComponent<ItemPool>();
  for (int i = 0; i < 2; ++i) world->Destroy(&pool->TakeItem()->gameObject());
  // The count in the store is compared after a frame has run, so the cooker has had its chance to
  // notice the two taken items: 5 - 2 = 3.
  RunFrames(1);
  EXPECT_EQ(Prefs::GetInt(std::string(kPrefix) + "cooked"), 3);

  Restart();
  c = NewCooker();
  ASSERT_NE(c, nullptr);
  RunFrames(1);
  EXPECT_EQ(c->cookedStack->Count(), 3);
}

struct RestoreCase {
  int saved;
  int capacity;  // the level's, set on both piles
  int restored;
};

class CookerRestore : public CookerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(CookerRestore, RestoresIntoTheLevelsCapacity) {
  const RestoreCase& r = GetParam();
  // The counts must be in the store before the first frame, which reads them. The capacities may
  // be set after spawning for the same reason.
  Prefs::SetInt(std::string(kPrefix) + "cooked", r.saved);
  Prefs::SetInt(std::string(kPrefix) + "raw", r.saved);
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  c->rawStackLevelMax = {r.capacity};
  c->cookedStackLevelMax = {r.capacity};
  RunFrames(1);
  EXPECT_EQ(c->cookedStack->Count(), r.restored);
  EXPECT_EQ(c->rawStack->Count() + static_cast<int>(c->movingItems.size()), r.restored);
  // Items on the belt are counted too, so the total is the cooked plus the raw ones: a saved 50
  // with capacity 4 may create 8 items and not 100.
  EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<StackItem>().size()), 2 * r.restored)
      << "nothing was spawned beyond what the piles hold";
  EXPECT_EQ(Prefs::GetInt(std::string(kPrefix) + "cooked"), r.restored) << "the store now says what is there";
}

// The template's grid holds 16: a level capacity above it must not cut the restore.
INSTANTIATE_TEST_SUITE_P(Cases, CookerRestore,
                         ::testing::Values(RestoreCase{3, 8, 3}, RestoreCase{50, 4, 4}, RestoreCase{18, 20, 18},
                                           RestoreCase{-5, 8, 0}));

TEST_F(CookerTest, ALevelBeyondTheCapacityListsKeepsThePilesCapacities) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  c->rawStackLevelMax = {4, 6};
  c->cookedStackLevelMax = {5};
  // Level 1 has an entry in the raw list (6) but none in the cooked list, whose only entry is for
  // level 0.
  c->level = 1;
  RunFrames(1);
  EXPECT_EQ(c->rawStack->maxNumItems, 6);
  EXPECT_EQ(c->cookedStack->maxNumItems, 16) << "the grid's own capacity";
  c->Upgrade();
  // No frame runs between the upgrade to level 2 and the checks. Neither list reaches that level,
  // so the raw pile keeps 6, while the speed still rises to 0.03.
  c->SetStackSizes();
  EXPECT_EQ(c->rawStack->maxNumItems, 6);
  EXPECT_NEAR(c->timeBetweenItems, 0.04f / 0.03f, 1e-4);
}

TEST_F(CookerTest, ClearEmptiesThePilesAndForgetsTheSavedCounts) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  Drop(*c, 2, 3);
  RunFrames(1);
  ASSERT_TRUE(Prefs::HasKey(std::string(kPrefix) + "cooked"));
  c->Clear();
  // The frame after Clear must not write the counts back, not even as 0, since the keys are
  // expected to be gone.
  RunFrames(1);
  EXPECT_EQ(c->rawStack->Count(), 0);
  EXPECT_EQ(c->cookedStack->Count(), 0);
  EXPECT_FALSE(Prefs::HasKey(std::string(kPrefix) + "raw"));
  EXPECT_FALSE(Prefs::HasKey(std::string(kPrefix) + "cooked"));
}

TEST_F(CookerTest, WhatAWaiterReads) {
  Cooker* c = NewCooker();
  ASSERT_NE(c, nullptr);
  Drop(*c, 2, 1);
  RunFrames(1);
  EXPECT_EQ(c->GetReadyItemsCount(), 1);
  // One item is still raw, one went on the belt in the first frame and one is cooked.
  EXPECT_EQ(c->GetTotalItemsCount(), 3);
  ASSERT_NE(c->GetFood(), nullptr);
  EXPECT_EQ(c->GetFood()->foodType, FoodType::Burger);
  EXPECT_TRUE(c->IsActive());
  EXPECT_EQ(c->GetWaiterTarget(), c->transform().Find("WaiterTarget")->position());
  c->gameObject().SetActive(false);
  EXPECT_FALSE(c->IsActive());
}

TEST_F(CookerTest, ACookerMissingAPileStaysIdleAndSaysWhich) {
  ExpectError("Cooker on BrokenCooker: field");
  GameObject* g = world->CreateGameObject("BrokenCooker");
  auto* c = g->AddComponent<Cooker>();
  RunFrames(2);
  EXPECT_EQ(c->GetTotalItemsCount(), 0);
  // The key is built from the level number, the object's name and the pile. Its absence shows that
  // a cooker without piles does not store a count.
  EXPECT_FALSE(Prefs::HasKey("LVL3BrokenCookerraw"));
}

}  // namespace
}  // namespace bistro::testing
