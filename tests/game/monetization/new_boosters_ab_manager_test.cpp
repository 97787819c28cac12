// The unlimited stack on the shipped first restaurant's cookers and cook.
#include "game/monetization/new_boosters_ab_manager.h"

#include "booster_fixture.h"
#include "game/kitchen/cooker.h"
#include "game/levels/level.h"

namespace bistro::testing {
namespace {

// Opens level 0 and gathers what a run changes: the cook's hands and the raw and cooked piles of
// the level's cookers. Entries of GetCookers() that are not a Cooker are skipped by the cast. A
// failed ASSERT in SetUp keeps the test body from running, so the tests use these pointers
// unchecked.
class UnlimitedStackTest : public BoosterFixture {
 protected:
  void SetUp() override {
    BoosterFixture::SetUp();
    ASSERT_TRUE(Open(0));
    stacks = NewBoostersABManager::Instance.Get();
    ASSERT_NE(stacks, nullptr);
    hands = stacks->playerStack.Get();
    ASSERT_NE(hands, nullptr);
    for (const Ref<ICooker>& r : Level::CurrentLevel->GetCookers())
      if (auto* c = dynamic_cast<Cooker*>(r.Get())) cookers.push_back(c);
    ASSERT_FALSE(cookers.empty());
  }
  // One raw and cooked pair per cooker, in the order of cookers, so that two snapshots can be
  // compared with ==.
  std::vector<std::pair<int, int>> Maxima() const {
    std::vector<std::pair<int, int>> out;
    for (const Cooker* c : cookers) out.emplace_back(c->rawStack->maxNumItems, c->cookedStack->maxNumItems);
    return out;
  }
  NewBoostersABManager* stacks = nullptr;
  Stack* hands = nullptr;
  std::vector<Cooker*> cookers;
};

TEST_F(UnlimitedStackTest, ARunRaisesEverythingTo1000AndGivesEachItsMaximaBack) {
  const auto before = Maxima();
  const int handsBefore = hands->maxNumItems;
  stacks->EnableInfiniteStack(10);
  EXPECT_TRUE(NewBoostersABManager::Enabled());
  EXPECT_EQ(hands->maxNumItems, 1000);
  for (const auto& [raw, cooked] : Maxima()) EXPECT_EQ(std::pair(raw, cooked), std::pair(1000, 1000));
  // While the real maximum reads 1000, NormalMax still answers with the one from before the run.
  EXPECT_EQ(stacks->NormalMax(*hands), handsBefore);
  EXPECT_EQ(stacks->NormalMax(*cookers.front()->cookedStack), before.front().second);
  hands->maxNumItems = 6;  // a carry pad bought meanwhile
  RunFrames(1);
  EXPECT_EQ(hands->maxNumItems, 1000) << "held up while it runs";
  RunSeconds(10.5f);
  EXPECT_FALSE(NewBoostersABManager::Enabled());
  // The expected value is the one read before the run, not the 6 written during it.
  EXPECT_EQ(hands->maxNumItems, handsBefore);
  EXPECT_EQ(stacks->NormalMax(*hands), handsBefore);
  EXPECT_EQ(Maxima(), before);
}

// A second run restores what each cooker had at its own start, or after an upgrade during it.
TEST_F(UnlimitedStackTest, ASecondRunRestoresTheMaximaOfItsOwnStartOrOfTheLastUpgradeInIt) {
  stacks->EnableInfiniteStack(5);
  // Six seconds outlast the run of five, so the piles have their own maxima again before 7 and 9
  // are written.
  RunSeconds(6);
  Cooker* first = cookers.front();
  first->rawStack->maxNumItems = 7;  // changed between the runs
  first->cookedStack->maxNumItems = 9;
  const auto atSecondStart = Maxima();
  stacks->EnableInfiniteStack(5);
  RunFrames(1);
  Cooker* upgraded = cookers.back();
  // All eight entries are the same, so the result does not depend on which of those levels the
  // cooker is at.
  upgraded->rawStackLevelMax.assign(8, 11);  // its next level's piles, reported as it resizes
  upgraded->cookedStackLevelMax.assign(8, 12);
  upgraded->SetStackSizes();
  EXPECT_EQ(upgraded->rawStack->maxNumItems, 1000) << "back to 1000 at once";
  RunSeconds(5);
  // Every cooker returns to its value at the second start, except the upgraded one, which gets the
  // 11 and 12 reported during the run. If the level had a single cooker, first and upgraded would
  // be the same one and the later pair would still be right.
  auto expected = atSecondStart;
  expected.back() = {11, 12};
  EXPECT_EQ(Maxima(), expected);
}

// Runs that overlap end together, when the later would, and leave nothing at 1000.
TEST_F(UnlimitedStackTest, OverlappingRunsEndAtTheLaterEndWithTheMaximaFromBeforeTheFirst) {
  const auto before = Maxima();
  const int handsBefore = hands->maxNumItems;
  stacks->EnableInfiniteStack(10);
  RunSeconds(4);
  stacks->EnableInfiniteStack(10);
  // The first run would end at 10 s and the second, started at 4 s, at 14 s. This stops at 11 s,
  // between the two ends; the next wait reaches 15 s. The second start happens while the piles
  // read 1000, which must not be recorded as their normal maxima.
  RunSeconds(7);
  EXPECT_TRUE(NewBoostersABManager::Enabled()) << "the first run's end does not cut the second short";
  RunSeconds(4);
  EXPECT_FALSE(NewBoostersABManager::Enabled());
  EXPECT_EQ(hands->maxNumItems, handsBefore);
  EXPECT_EQ(Maxima(), before);
}

TEST_F(UnlimitedStackTest, TheTrialSwitchStartsARunOfFiveMinutesWithTheLevelsCookers) {
  // With the scene's own manager inactive, the trial one alone drives the maxima. Its fields are
  // set before its first frame, in which the run begins.
  stacks->gameObject().SetActive(false);
  auto* trial = world->CreateGameObject("Trial")->AddComponent<NewBoostersABManager>();
  trial->Testing = true;
  trial->playerStack = hands;
  RunFrames(1);
  EXPECT_TRUE(trial->infiniteStackEnabled);
  EXPECT_EQ(trial->cookers.size(), cookers.size());
  EXPECT_EQ(cookers.front()->rawStack->maxNumItems, 1000);
  RunSeconds(NewBoostersABManager::kTestingTime - 1);
  EXPECT_TRUE(trial->infiniteStackEnabled);
  // Together with the wait before, this ends half a second past kTestingTime.
  RunSeconds(1.5f);
  EXPECT_FALSE(trial->infiniteStackEnabled);
}

}  // namespace
}  // namespace bistro::testing
