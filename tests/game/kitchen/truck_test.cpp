// The delivery truck's cycle, its timings and its saved bay pile, on the
// shipped truck bay template (the truck backs in from local z 8).
#include "game/kitchen/truck.h"

#include <vector>

#include <gtest/gtest.h>

#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// The truck's save prefix on level 3, "LVL3Truck", followed by "unloaded". Tests that start from a
// saved pile write it before the truck's first frame, which is when the pile is restored.
constexpr const char* kKey = "LVL3Truckunloaded";

class TruckTest : public KitchenFixture {
 protected:
  // A bay with its truck; the settings take effect at the truck's first frame
  // (these, not the template's lists by upgrade step).
  Truck* NewTruck(int capacity = 3, int bayCapacity = 24, float unloadDelay = 0.5f) {
    // Each failure is recorded and ends in a null return, which is why callers assert on the
    // result before using it. No frame has run on return, so a test can still change the truck's
    // settings.
    GameObject* tpl = Resources::Load("Stations/TruckBay");
    EXPECT_NE(tpl, nullptr);
    if (!tpl) return nullptr;
    Truck* t = world->Instantiate(*tpl)->GetComponentInChildren<Truck>();
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    // An empty list leaves the plain field alone, so clearing both lists is what lets capacity and
    // unloadDelay below hold.
    t->capacityByLevel.clear();
    t->unloadDelayByLevel.clear();
    t->capacity = capacity;
    t->unloadDelay = unloadDelay;
    t->unloadedRawStack->maxNumItems = bayCapacity;
    return t;
  }
  // The two piles of the cycle: Bay is the one that stays at the bay and is saved, Load the one
  // the truck brings. Unloading moves items from Load to Bay.
  static Stack& Bay(Truck& t) { return *t.unloadedRawStack; }
  static Stack& Load(Truck& t) { return *t.rawStack; }
  // Frames stepped until `done` holds, or -1 after `maxSeconds`.
  int FramesUntil(const std::function<bool()>& done, float maxSeconds) {
    // The condition is tested before each step, so 0 means it already held, and n means it first
    // held after n steps. Callers that only need it to happen assert that the result is at least
    // 0.
    for (int n = 0; n * kStep <= maxSeconds; ++n) {
      if (done()) return n;
      world->Step(kStep);
    }
    return -1;
  }
  static float DoorAngle(const Ref<Transform>& door, float degrees) {
    // How far the door is from standing at the given yaw, whichever side it is off. The tests use
    // 145 and -145 for open doors and 0 for closed ones.
    return math::Angle(door->localRotation(), math::Euler(0, degrees, 0));
  }
};

TEST_F(TruckTest, BacksInOpensItsDoorsAndUnloadsOneItemASecondAfterThenOnePerDelay) {
  Truck* t = NewTruck(3, 24, 0.5f);
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  EXPECT_EQ(t->state, Truck::State::BackingUp);
  EXPECT_EQ(Load(*t).Count(), 3) << "it starts with a full load";
  EXPECT_EQ(Load(*t).maxNumItems, 3);

  // The truck drives towards smaller z when backing in, so it arrives once its z falls below
  // kBayZ.
  ASSERT_GE(FramesUntil([&] { return t->state == Truck::State::Unloading; }, 5), 0);
  const float z = t->transform().localPosition().z;
  EXPECT_LT(z, Truck::kBayZ);
  // moveSpeed * 60 * kStep is the distance covered in one frame. Overshooting by more than that
  // would mean the truck went on for another frame after reaching the bay.
  EXPECT_GT(z, Truck::kBayZ - t->moveSpeed * 60 * kStep - 1e-4f) << "it stops in the frame it reaches the bay";
  EXPECT_EQ(Bay(*t).Count(), 0);

  // Counting starts in the frame the state became Unloading, so this measures the first delay by
  // itself. The tolerance of one and a half frames covers rounding to whole frames.
  const int first = FramesUntil([&] { return Bay(*t).Count() == 1; }, 3);
  EXPECT_NEAR(first * kStep, Truck::kFirstUnloadDelay, 1.5f * kStep);
  EXPECT_LT(DoorAngle(t->leftDoor, 145), 1.0f) << "the doors are open by then";
  EXPECT_LT(DoorAngle(t->rightDoor, -145), 1.0f);
  // The count restarts from the first item's frame, so this is the gap between the two items and
  // not the time since the doors opened.
  const int second = FramesUntil([&] { return Bay(*t).Count() == 2; }, 3);
  EXPECT_NEAR(second * kStep, 0.5f, 1.5f * kStep);
  EXPECT_EQ(t->state, Truck::State::Unloading);
  // Compared exactly: even a tiny drift in z while unloading would fail.
  EXPECT_EQ(t->transform().localPosition().z, z) << "it stands still while unloading";

  // The body judders at half amplitude while the truck stands.
  const float amplitude = 0.5f * t->shakeAmount;
  // Time::time still has the value of the last step here, so the cosine can be recomputed and
  // matched against the height the body was given in that frame.
  EXPECT_NEAR(t->truckBody->localPosition().y, amplitude * std::cos(Truck::kShakeFrequency * Time::time), 1e-5f);
  EXPECT_LE(std::abs(t->truckBody->localPosition().y), amplitude + 1e-6f);
}

// Frames from the doors opening to each item moved onto the bay pile: the
// first a second later, then one every unloadDelay (0.25 s at 1/30 s frames is
// 7.5 frames: 8 and 7 in turn).
struct UnloadCase {
  // The expected frame counts for one pair of delay and frame length. With 0.1 s at 1/30 s an item
  // leaves every 3 frames, and four delays take 12.
  float unloadDelay;
  float step;
  int firstAfter;  // frames in one second
  int every;       // frames per delay; 0: not a whole number
  int fourTotal;   // frames for four delays
};

class UnloadRhythm : public TruckTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(UnloadRhythm, ItemsLeaveOnTheFrameTheirDelayEnds) {
  const UnloadCase& u = GetParam();
  // Five items give one first delay and four gaps, which is what fourTotal covers. The bay's room
  // of 24 never cuts the run short.
  Truck* t = NewTruck(5, 24, u.unloadDelay);
  ASSERT_NE(t, nullptr);
  int frame = 0;
  // The 600 frame limit turns a truck that never arrives into a failed assertion instead of an
  // endless loop.
  while (t->state != Truck::State::Unloading && frame < 600) {
    world->Step(u.step);
    ++frame;
  }
  ASSERT_EQ(t->state, Truck::State::Unloading);
  const int opened = frame;
  std::vector<int> movedOn;
  while (movedOn.size() < 5 && frame < opened + 600) {
    // The pile is compared before and after the step, so the recorded number is that of the frame
    // in which the item arrived.
    const int before = Bay(*t).Count();
    world->Step(u.step);
    ++frame;
    if (Bay(*t).Count() > before) movedOn.push_back(frame);
  }
  ASSERT_EQ(movedOn.size(), 5u);
  EXPECT_EQ(movedOn[0] - opened, u.firstAfter);
  // A delay that is no whole number of frames may give either neighbouring length: fourTotal 30
  // divided by 4 is 7 in whole numbers, so gaps of 7 and 8 pass.
  for (size_t i = 1; i < movedOn.size(); ++i) {
    const int gap = movedOn[i] - movedOn[i - 1];
    if (u.every)
      EXPECT_EQ(gap, u.every) << "item " << i + 1;
    else
      EXPECT_TRUE(gap == u.fourTotal / 4 || gap == u.fourTotal / 4 + 1) << "item " << i + 1 << ": " << gap;
  }
  // Shows that the leftover of each delay is carried into the next. Rounding every 7.5 frame delay
  // up to 8 would pass the single gaps but take 32 frames here instead of 30.
  EXPECT_EQ(movedOn[4] - movedOn[0], u.fourTotal);
}

// The same delays run at two frame lengths: 0.25 s is 7.5 frames at 1/30 s but exactly 15 at 1/60
// s, so only the first needs the uneven gap check.
INSTANTIATE_TEST_SUITE_P(Delays, UnloadRhythm,
                         ::testing::Values(UnloadCase{0.5f, 1.0f / 30, 30, 15, 60}, UnloadCase{0.1f, 1.0f / 30, 30, 3, 12},
                                           UnloadCase{0.25f, 1.0f / 30, 30, 0, 30},
                                           UnloadCase{0.25f, 1.0f / 60, 60, 15, 60},
                                           UnloadCase{0.1f, 1.0f / 60, 60, 6, 24}));

// An upgrade step picks the load and the delay from the truck's lists; a step
// past a list takes its last value, and an empty list leaves the field alone.
struct StepCase {
  // The first three fields are what the truck is given, the last two what capacity and unloadDelay
  // must be after its first frame.
  int level;
  std::vector<int> capacities;
  std::vector<float> delays;
  int capacity;
  float delay;
};

class TruckSteps : public TruckTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TruckSteps, LoadAndDelayComeFromTheListsAtItsStep) {
  const StepCase& c = GetParam();
  Truck* t = NewTruck(3, 24, 0.5f);
  ASSERT_NE(t, nullptr);
  // Set after NewTruck, which clears the lists, and before the first frame, which reads them.
  // Either order the other way round would test the plain fields instead.
  t->level = c.level;
  t->capacityByLevel = c.capacities;
  t->unloadDelayByLevel = c.delays;
  RunFrames(1);
  EXPECT_EQ(t->capacity, c.capacity);
  EXPECT_EQ(Load(*t).maxNumItems, c.capacity);
  EXPECT_EQ(Load(*t).Count(), c.capacity) << "the first load is a full one";
  EXPECT_FLOAT_EQ(t->unloadDelay, c.delay);
}

// Step 5 takes the last entry of each list even when their lengths differ (8 and 0.3), and step -1
// takes the first. With an empty list the values passed to NewTruck stay: 3 for the load, 0.5 for
// the delay.
INSTANTIATE_TEST_SUITE_P(Steps, TruckSteps,
                         ::testing::Values(StepCase{0, {4, 6, 8}, {0.4f, 0.3f, 0.2f}, 4, 0.4f},
                                           StepCase{2, {4, 6, 8}, {0.4f, 0.3f, 0.2f}, 8, 0.2f},
                                           StepCase{5, {4, 6, 8}, {0.4f, 0.3f}, 8, 0.3f},
                                           StepCase{-1, {4, 6, 8}, {0.4f, 0.3f, 0.2f}, 4, 0.4f},
                                           StepCase{1, {}, {0.4f, 0.3f}, 3, 0.3f},
                                           StepCase{1, {4, 6}, {}, 6, 0.5f}));

TEST_F(TruckTest, ALoadThatEmptiesSendsTheTruckAwayInTheFrameOfItsLastItemAndItComesBackFull) {
  Truck* t = NewTruck(3, 24, 0.2f);
  ASSERT_NE(t, nullptr);
  // Noted before the truck moves, so the later comparison shows that the pile does not ride along
  // with it.
  const Vector3 bayAt = Bay(*t).transform().position();
  // Three on the bay is the whole load. The wait stops in the very frame the third item lands, so
  // the state checked next is the one set in that frame.
  ASSERT_GE(FramesUntil([&] { return Bay(*t).Count() == 3; }, 10), 0);
  EXPECT_EQ(t->state, Truck::State::PullingForward) << "in the same frame as the last item";
  EXPECT_EQ(Load(*t).Count(), 0);
  EXPECT_EQ(Prefs::GetInt(kKey), 3);

  // Far enough out for the doors to have finished closing, yet before the turn, so the truck is
  // still driving forward.
  ASSERT_GE(FramesUntil([&] { return t->transform().localPosition().z > 20; }, 10), 0);
  EXPECT_EQ(t->state, Truck::State::PullingForward);
  EXPECT_LT(DoorAngle(t->leftDoor, 0), 1.0f) << "the doors closed behind it";
  EXPECT_LT(DoorAngle(t->rightDoor, 0), 1.0f);
  EXPECT_EQ(Bay(*t).transform().position(), bayAt) << "the bay pile stays at the bay";
  EXPECT_EQ(Bay(*t).Count(), 3);

  // The truck turns only beyond kTurnZ, and its load is counted in the same frame in which it
  // starts backing up.
  ASSERT_GE(FramesUntil([&] { return t->state == Truck::State::BackingUp; }, 10), 0);
  EXPECT_GT(t->transform().localPosition().z, Truck::kTurnZ);
  EXPECT_EQ(Load(*t).Count(), 3) << "topped up at once, out of sight";
  ASSERT_GE(FramesUntil([&] { return t->state == Truck::State::Unloading; }, 10), 0);
  EXPECT_LT(t->transform().localPosition().z, Truck::kBayZ);
}

TEST_F(TruckTest, AtAFullPileItOpensFindsThePileFullASecondLaterAndLeavesWithItsLoad) {
  // Four saved items in a bay with room for four make the pile full from the first frame on.
  Prefs::SetInt(kKey, 4);
  Truck* t = NewTruck(3, 4);
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  ASSERT_EQ(Bay(*t).Count(), 4);
  // With the key gone, its absence at the end proves that no save happened during the whole visit;
  // an unchanged value would not tell a rewrite from no write.
  Prefs::DeleteKey(kKey);  // any later write would show

  ASSERT_GE(FramesUntil([&] { return t->state == Truck::State::Unloading; }, 5), 0);
  // A full pile is noticed only when the first delay runs out, not on arrival, so the truck stands
  // with open doors for that long and then leaves.
  const int waited = FramesUntil([&] { return t->state != Truck::State::Unloading; }, 3);
  EXPECT_NEAR(waited * kStep, Truck::kFirstUnloadDelay, 1.5f * kStep);
  EXPECT_EQ(t->state, Truck::State::PullingForward);
  EXPECT_EQ(Load(*t).Count(), 3) << "nothing moved";
  EXPECT_EQ(Bay(*t).Count(), 4);
  // Gives the doors time to close and the truck time to get clear of the bay before both are
  // checked.
  RunSeconds(1);
  EXPECT_FALSE(Prefs::HasKey(kKey)) << "nothing saved";
  EXPECT_LT(DoorAngle(t->leftDoor, 0), 1.0f);
  EXPECT_GT(t->transform().localPosition().z, Truck::kBayZ);
}

// The saved count is limited to what the bay can hold: 50 saved with room for 6 restores 6, and -4
// restores none.
struct RestoreCase {
  int saved;
  int bayCapacity;
  int restored;
};

class TruckRestore : public TruckTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(TruckRestore, RestoresTheBayPileIntoItsRoom) {
  const RestoreCase& r = GetParam();
  Prefs::SetInt(kKey, r.saved);
  Truck* t = NewTruck(3, r.bayCapacity);
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  EXPECT_EQ(Bay(*t).Count(), r.restored);
  // Counts each stack item in the world: the restored ones and the 3 on the truck. Items created
  // and then refused by a full pile would be left over and raise the number.
  EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<StackItem>().size()), r.restored + 3)
      << "nothing spawned beyond the bay's room and the load";
  // The fallback of -99 tells a missing key from a stored 0, so the corrected count must really
  // have been written, even for the case that saved -4.
  EXPECT_EQ(Prefs::GetInt(kKey, -99), r.restored) << "the store now says what is there";
  for (int i = 0; i < Bay(*t).Count(); ++i)
    EXPECT_TRUE(Bay(*t).ItemAt(i)->transform().IsChildOf(*Bay(*t).stackBase));
}

INSTANTIATE_TEST_SUITE_P(Cases, TruckRestore,
                         ::testing::Values(RestoreCase{5, 24, 5}, RestoreCase{50, 6, 6}, RestoreCase{6, 6, 6},
                                           RestoreCase{-4, 24, 0}, RestoreCase{0, 24, 0}));

TEST_F(TruckTest, ItemsCarriersTakeFromTheBayStayTakenAfterARestart) {
  Prefs::SetInt(kKey, 5);
  Truck* t = NewTruck();
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  // Carriers take from the bay through this pool, so the test takes items by the same way and not
  // from the stack directly.
  auto* pool = Bay(*t).GetComponent<ItemPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->poolType, PoolType::Source);
  // 5 saved less 2 taken leaves 3. The items are destroyed so that they do not linger in the world
  // as loose objects.
  for (int i = 0; i < 2; ++i) world->Destroy(&pool->TakeItem()->gameObject());
  RunFrames(1);
  EXPECT_EQ(Prefs::GetInt(kKey), 3);

  // The second truck starts from the saved key alone, so a count of 3 shows that the two taken
  // items were not brought back.
  Restart();
  t = NewTruck();
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  EXPECT_EQ(Bay(*t).Count(), 3);
}

TEST_F(TruckTest, TheKeyIsTheTrucksOwnNameOnTheCurrentLevel) {
  // Two possible keys are filled with different counts, one from the truck's name and one from the
  // bay's. Restoring 2 and not 9 shows which name is used, and the 7 that the level number is read
  // from the store.
  Prefs::SetInt(LevelManager::kLevelNumberKey, 7);
  Prefs::SetInt("LVL7Truckunloaded", 2);
  Prefs::SetInt("LVL7TruckBayunloaded", 9);
  Truck* t = NewTruck();
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  EXPECT_EQ(t->savePrefix, "LVL7Truck");
  EXPECT_EQ(Bay(*t).Count(), 2);
}

TEST_F(TruckTest, ForcedPhases) {
  Truck* t = NewTruck(3);
  ASSERT_NE(t, nullptr);
  RunFrames(1);
  // Called while the truck is still backing in: the phase changes at once, and the timer is set to
  // the longer first delay.
  t->Unload();
  EXPECT_EQ(t->state, Truck::State::Unloading);
  EXPECT_EQ(t->unloadTimer, Truck::kFirstUnloadDelay);
  // The first item moves after one second and the next would follow at 1.5, so 1.2 seconds leaves
  // exactly one on the bay and two on the truck.
  RunSeconds(1.2f);
  EXPECT_EQ(Bay(*t).Count(), 1);
  t->PullForward();
  EXPECT_EQ(t->state, Truck::State::PullingForward);
  // Backing up refills the truck from 2 to 3, even though it was sent back before driving out of
  // sight.
  t->BackUp();
  EXPECT_EQ(t->state, Truck::State::BackingUp);
  EXPECT_EQ(Load(*t).Count(), 3) << "topped up";
}

TEST_F(TruckTest, ATruckMissingItsPilesStaysPutAndSaysWhich) {
  // Announced before the truck's first frame, in which the error is raised.
  ExpectError("Truck on BrokenTruck: field");
  GameObject* g = world->CreateGameObject("BrokenTruck");
  g->transform().SetPosition({0, 0, 10});
  auto* t = g->AddComponent<Truck>();
  // A speed and a capacity are set so that the truck would move and spawn items if the missing
  // piles did not stop it.
  t->moveSpeed = 0.2f;
  t->capacity = 3;
  RunSeconds(1);
  EXPECT_EQ(g->transform().position(), (Vector3{0, 0, 10}));
  // Calling the steps directly must do nothing as well: with no piles to fill, no item may appear
  // and no key may be written.
  t->UnloadRawItem();
  t->AddRawItems();
  EXPECT_TRUE(world->FindObjectsOfType<StackItem>().empty());
  EXPECT_FALSE(Prefs::HasKey("LVL3BrokenTruckunloaded"));
}

TEST_F(TruckTest, ATruckWhoseItemIsNotRawStaysPut) {
  ExpectError("is not a raw item");
  Truck* t = NewTruck();
  ASSERT_NE(t, nullptr);
  // Swapped before the first frame, when the prefab is checked. The assertion after it makes sure
  // the prefab exists, so the error is about its kind and not about a missing item.
  t->rawItemPrefab = Resources::Load("Items/BurgerCooked");
  ASSERT_NE(t->rawItemPrefab.Get(), nullptr);
  const Vector3 at = t->transform().position();
  RunSeconds(1);
  EXPECT_EQ(t->transform().position(), at);
  EXPECT_EQ(Load(*t).Count(), 0);
}

}  // namespace
}  // namespace bistro::testing
