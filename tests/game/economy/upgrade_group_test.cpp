/*
 * Tests how an UpgradeGroup reveals its members one after another and keeps its index in Prefs.
 * The fixture uses an in-memory store that outlives the world, so a test can drop the scene and
 * build it again as a second run would. Group makes the members and the group over them, and Shown
 * reads back which are active. The tests move the group through its start step, Next and Load, and
 * the last one lets ReplayMember components repeat saved unlocks after a restart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/economy/upgrade_group.h"
#include "game/levels/level_manager.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Stands in for an unlock pad of a group: restoring a saved unlock at its
// start step advances the group, as unlock pads do.
class ReplayMember final : public Component {
  BISTRO_COMPONENT(ReplayMember)
 public:
  Ref<UpgradeGroup> group;
  template <class V>
  void Fields(V& v) {
    v("group", group);
  }
  void Start() override {
    // A missing key reads as 0, so a member that was never unlocked leaves the group alone.
    if (Prefs::GetInt("LVL3" + gameObject().name + "unlocked", 0) == 1)
      if (UpgradeGroup* g = group.Get()) g->Next();
  }
  void Unlock() {
    // The flag is saved under the same key Start reads, so after a restart this member repeats its
    // one Next.
    Prefs::SetInt("LVL3" + gameObject().name + "unlocked", 1);
    if (UpgradeGroup* g = group.Get()) g->Next();
  }
};
BISTRO_COMPONENT_IMPL(ReplayMember)

class UpgradeGroupTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    // Level number 3 is what makes the group's prefix "LVL3Tables" and matches the "LVL3" that
    // ReplayMember spells out.
    Prefs::SetInt(LevelManager::kLevelNumberKey, 3);
  }
  void TearDown() override {
    // The world goes while the store is still in use, and the store is freed only after Prefs has
    // let go of it.
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
  }
  void Restart() {
    world.reset();
    Time::Reset();
    world = std::make_unique<World>();
  }

  // `n` members "Table<i>" (all active in the scene) and then the group "Tables".
  UpgradeGroup* Group(int n, bool replayMembers = false) {
    std::vector<GameObject*> members;
    for (int i = 0; i < n; ++i) members.push_back(world->CreateGameObject("Table" + std::to_string(i)));
    auto* group = world->CreateGameObject("Tables")->AddComponent<UpgradeGroup>();
    for (GameObject* m : members) {
      group->upgradeGOs.emplace_back(m);
      // The replay component can only be added here, after the group exists, because it needs a
      // reference to it.
      if (replayMembers) m->AddComponent<ReplayMember>()->group = group;
    }
    return group;
  }
  static std::vector<int> Shown(const UpgradeGroup& g) {
    std::vector<int> out;
    // Reads through each entry without a null check, so it must not be called once an empty member
    // is in the list.
    for (size_t i = 0; i < g.upgradeGOs.size(); ++i)
      if (g.upgradeGOs[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  std::unique_ptr<PrefsStore> store;
};

TEST_F(UpgradeGroupTest, TheStartShowsOnlyTheScenesMember) {
  UpgradeGroup* first = Group(3);
  RunFrames(1);
  EXPECT_EQ(first->savePrefix, "LVL3Tables");
  EXPECT_EQ(Shown(*first), std::vector<int>{0});

  world->Destroy(&first->gameObject());
  UpgradeGroup* second = Group(3);
  // Set before the first frame, so the start step sees 1 as the scene's own value and shows member
  // 1 alone, not 0 and 1.
  second->currIdx = 1;
  RunFrames(1);
  EXPECT_EQ(Shown(*second), std::vector<int>{1});
  EXPECT_FALSE(Prefs::HasKey("LVL3TablescurrIdx")) << "the start step saves nothing";
}

TEST_F(UpgradeGroupTest, NextRevealsOneMoreAndSavesEvenPastTheEnd) {
  UpgradeGroup* group = Group(3);
  RunFrames(1);
  group->Next();
  EXPECT_EQ(Shown(*group), (std::vector<int>{0, 1})) << "earlier members stay";
  EXPECT_EQ(Prefs::GetInt("LVL3TablescurrIdx", -1), 1);
  group->Next();
  group->Next();
  // This is the fourth Next on three members: the index runs 1, 2, 3, 4 while the shown set stops
  // growing at member 2.
  group->Next();
  EXPECT_EQ(Shown(*group), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Prefs::GetInt("LVL3TablescurrIdx", -1), 4);

  group->upgradeGOs.emplace_back(nullptr);  // a member that is gone
  group->Next();
  EXPECT_EQ(group->currIdx, 5);
}

struct LoadCase {
  int stored;  // -1: nothing stored
  std::vector<int> shown;
};

class GroupLoad : public UpgradeGroupTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GroupLoad, LoadShowsEveryMemberUpToTheSavedIndex) {
  if (GetParam().stored >= 0) Prefs::SetInt("LVL3TablescurrIdx", GetParam().stored);
  UpgradeGroup* group = Group(4);
  RunFrames(1);
  // The start step has already hidden everything but member 0, so what shows from here on is the
  // work of Load. A stored 10 shows all four members and stays 10, it is not cut down to the
  // list's size.
  group->Load();
  EXPECT_EQ(Shown(*group), GetParam().shown);
  EXPECT_EQ(group->currIdx, GetParam().stored >= 0 ? GetParam().stored : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GroupLoad,
                         ::testing::Values(LoadCase{-1, {0}}, LoadCase{2, {0, 1, 2}},
                                           LoadCase{10, {0, 1, 2, 3}}));

TEST_F(UpgradeGroupTest, RestoredUnlocksReplayTheGroupUpToTheFirstLockedMember) {
  UpgradeGroup* group = Group(4, true);
  RunFrames(1);
  for (int i : {0, 1}) group->upgradeGOs[static_cast<size_t>(i)]->GetComponent<ReplayMember>()->Unlock();
  EXPECT_EQ(Shown(*group), (std::vector<int>{0, 1, 2}));

  Restart();
  group = Group(4, true);
  // Two saved flags give one Next each, taking the index from 0 to 2. If the replay began from the
  // saved 2 instead, it would end at 4 and show table 3 as well.
  RunFrames(4);
  EXPECT_EQ(Shown(*group), (std::vector<int>{0, 1, 2})) << "table 2 is the first still locked";
  EXPECT_EQ(group->currIdx, 2);
  EXPECT_EQ(Prefs::GetInt("LVL3TablescurrIdx", -1), 2);
}

}  // namespace
}  // namespace bistro::testing
