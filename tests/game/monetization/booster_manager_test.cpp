// The booster manager of a shipped restaurant: what it draws, where it puts
// it, how long it stays and when the next one comes.
#include "game/monetization/booster_manager.h"

#include <algorithm>

#include "booster_fixture.h"
#include "engine/core/component_impl.h"
#include "engine/math/random.h"
#include "game/monetization/booster_holder.h"
#include "game/economy/upgradable.h"
#include "game/monetization/cheese_trap_booster.h"
#include "game/monetization/cheese_trap_link.h"
#include "game/monetization/magnet_booster.h"

namespace bistro::testing {
namespace {

// Takes the place of the mouse-trap manager and keeps the seconds of each trap it is asked to
// start, so a test can check both how many were started and for how long.
class TrapSpy final : public Component, public ICheeseTrapManager {
  BISTRO_COMPONENT(TrapSpy)
 public:
  std::vector<float> traps;
  template <class V>
  void Fields(V&) {}
  void StartCheeseTrap(float seconds) override { traps.push_back(seconds); }
};
BISTRO_COMPONENT_IMPL(TrapSpy)

class BoosterManagerTest : public BoosterFixture {
 protected:
  // Accepts null and objects without a Booster and answers "none" for both, the same word the draw
  // test expects when no kind is left.
  std::string NameOf(const GameObject* g) const {
    const Booster* b = g ? g->GetComponent<Booster>() : nullptr;
    return b ? b->boosterName : std::string("none");
  }
  // Templates named A, B, C... in draw order (copies of the money bag, renamed).
  void DrawList(const std::vector<std::string>& names) {
    manager->boosters.clear();
    GameObject* bag = Template("Boosters/MoneyBag");
    for (const std::string& n : names) {
      GameObject* t = world->Instantiate(*bag);
      // An inactive copy serves as a template without acting as a booster lying in the restaurant.
      t->SetActive(false);
      // The name is the kind's identity: running kinds are kept in usedBoosters by name, so
      // renamed copies of one bag count as different kinds.
      t->GetComponent<Booster>()->boosterName = n;
      manager->boosters.push_back(t);
    }
  }
  Transform* Point(const Vector3& at) {
    GameObject* g = world->CreateGameObject("Point");
    g->transform().SetPosition(at);
    return &g->transform();
  }
};

TEST_F(BoosterManagerTest, EveryRestaurantHasSpawnPointsOnTheFloorAndFirstDrawsItsOwnListsFirstTemplate) {
  for (const ShippedLevel& level : ShippedLevels()) {
    SCOPED_TRACE(level.name);
    // Each level starts from a fresh install, so nothing saved on the level before can affect
    // which template comes first.
    FreshInstall();
    ASSERT_TRUE(Open(level.number));
    EXPECT_GE(manager->spawnPositions.size(), 3u);
    EXPECT_LE(manager->spawnPositions.size(), 5u);
    for (const Ref<Transform>& p : manager->spawnPositions) {
      ASSERT_NE(p.Get(), nullptr);
      EXPECT_NEAR(p->position().y, 0, 1e-4f);
    }
    ASSERT_FALSE(manager->boosters.empty());
    EXPECT_EQ(world->FindObjectsOfType<BoosterHolder>(true).size(), 1u) << "one holder however often the scene loads";
    if (level.number >= 1) {
      ASSERT_NE(BoosterHolder::Instance.Get(), nullptr);
      EXPECT_EQ(manager->boosters, BoosterHolder::Instance->boosters5) << "from level 1 on: the holder's fifth list";
    }
    const std::string first = NameOf(manager->boosters.front().Get());
    // Zero makes a spawn due on the next frame. The tests below use the same shortcut instead of
    // waiting out defaultSpawnTime.
    manager->spawnTimer = 0;
    RunFrames(1);
    ASSERT_NE(manager->currBooster.Get(), nullptr);
    EXPECT_EQ(NameOf(manager->currBooster.Get()), first) << "the very first draw takes the first template";
    // Exact equality is meant: the frame that spawns sets both timers to their full length and
    // takes nothing off them yet.
    EXPECT_EQ(manager->spawnTimer, manager->defaultSpawnTime);
    EXPECT_EQ(manager->waitTimer, manager->defaultWaitTime);
  }
}

// The draw walks the list from a random start, wrapping round once, past the running kinds.
TEST_F(BoosterManagerTest, ADrawWalksFromARandomStartPastRunningKindsAndWraps) {
  ASSERT_TRUE(Open(0));
  struct Case {
    std::vector<std::string> used;
    uint64_t seed;
  };
  const std::vector<Case> cases{{{}, 1}, {{}, 7}, {{"A"}, 3}, {{"B", "C"}, 5}, {{"C", "D"}, 11}, {{"A", "B", "D"}, 13}};
  const std::vector<std::string> names{"A", "B", "C", "D"};
  for (const Case& c : cases) {
    DrawList(names);
    // Otherwise the draw would take the first template and ignore the random start.
    manager->firstBooster = false;
    manager->usedBoosters = c.used;
    // The seed is set twice: once to learn the start here, and again before GetBooster so that it
    // draws the same number. This holds as long as GetBooster's first random call is the same
    // Range(0, 4); another random call ahead of it would shift the start.
    Random::InitState(c.seed);
    const int start = Random::Range(0, 4);
    std::string expected = "none";
    // The expected walk, done by hand. With C and D running and a start of 2, it passes C and D,
    // wraps at (2 + 2) % 4 = 0 and settles on A.
    for (int i = 0; i < 4; ++i) {
      const std::string& n = names[static_cast<size_t>((start + i) % 4)];
      if (std::find(c.used.begin(), c.used.end(), n) == c.used.end()) {
        expected = n;
        break;
      }
    }
    Random::InitState(c.seed);
    EXPECT_EQ(NameOf(manager->GetBooster()), expected) << "seed " << c.seed << ", start " << start;
  }
}

TEST_F(BoosterManagerTest, WithEveryKindRunningNothingSpawnsUntilOneEndsThenTheNextFrameDoes) {
  ASSERT_TRUE(Open(0));
  DrawList({"A", "B"});
  // The two kinds end ten seconds apart, so after 9.5 seconds both still run, and soon after ten A
  // is free while B is not.
  manager->ReportUse(10, "A");
  manager->ReportUse(20, "B");
  manager->spawnTimer = 0;
  RunSeconds(9.5f);
  EXPECT_EQ(manager->currBooster.Get(), nullptr);
  EXPECT_LE(manager->spawnTimer, 0) << "tried again every frame";
  EXPECT_FALSE(manager->CanUseBooster());
  ASSERT_TRUE(RunUntil([&] { return manager->currBooster.Get() != nullptr; }, 1));
  // A is on the floor but not in the list: spawning a kind does not mark it as running, using it
  // does.
  EXPECT_EQ(Used(), std::vector<std::string>{"B"});
  EXPECT_EQ(NameOf(manager->currBooster.Get()), "A");
}

TEST_F(BoosterManagerTest, TheSpawnPointNearestTheCookWinsAndOnATieTheOneListedFirst) {
  ASSERT_TRUE(Open(0));
  // From the origin the points are 6, 3 and 3 away. Swapping the two tied points in the list must
  // swap the winner, which shows that list order decides and not the position itself.
  cook->transform().SetPosition({0, 0, 0});
  Transform* far = Point({6, 0, 0});
  Transform* tieA = Point({0, 0, 3});
  Transform* tieB = Point({3, 0, 0});
  manager->spawnPositions = {far, tieA, tieB};
  EXPECT_EQ(manager->NearestSpawnPoint(cook->transform().position()), tieA);
  manager->spawnPositions = {far, tieB, tieA};
  EXPECT_EQ(manager->NearestSpawnPoint(cook->transform().position()), tieB);
  manager->spawnTimer = 0;
  RunFrames(1);
  ASSERT_NE(manager->currBooster.Get(), nullptr);
  EXPECT_TRUE(math::ApproxEqual(manager->currBooster->transform().position(), tieB->position()));
}

TEST_F(BoosterManagerTest, AfterTheOfferClosesAFreshBoosterStaysFiveSecondsUnlessTheOfferOpensAgain) {
  ASSERT_TRUE(Open(0));
  manager->spawnTimer = 0;
  RunFrames(1);
  // The reference turns null when the object is destroyed, so the checks below can ask whether
  // this very booster is gone and not just whether the manager has let go of it.
  Ref<GameObject> b = manager->currBooster;
  ASSERT_NE(b.Get(), nullptr);
  manager->ReportBoosterUIOpen();
  // Five seconds more than an untouched booster would get.
  RunSeconds(manager->defaultWaitTime + 5.0f);
  EXPECT_NE(b.Get(), nullptr) << "kept while the offer is open";
  manager->ReportBoosterUIClose();
  EXPECT_FLOAT_EQ(manager->waitTimer, BoosterManager::kGraceAfterClose);
  RunSeconds(3);
  manager->ReportBoosterUIOpen();  // opened again within the five seconds
  RunSeconds(10);
  EXPECT_NE(b.Get(), nullptr);
  // The offer was reopened after three of the five seconds, yet closing it again gives back
  // neither the remaining two nor a new five: the booster is gone within two frames.
  manager->ReportBoosterUIClose();  // no second grace
  RunFrames(2);
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_EQ(manager->currBooster.Get(), nullptr);
  // Near and not equal, because the countdown may already have run for a frame since the booster
  // went.
  EXPECT_NEAR(manager->spawnTimer, manager->defaultSpawnTime, 0.1f);
}

TEST_F(BoosterManagerTest, AnUntouchedBoosterGoesAfterItsWaitAndTheNextComesAfterTheSpawnTime) {
  ASSERT_TRUE(Open(0));
  manager->spawnTimer = 0;
  RunFrames(1);
  Ref<GameObject> b = manager->currBooster;
  ASSERT_NE(b.Get(), nullptr);
  RunSeconds(manager->defaultWaitTime - 1.0f);
  EXPECT_NE(b.Get(), nullptr);
  RunSeconds(1.5f);
  EXPECT_EQ(b.Get(), nullptr);
  // The spawn countdown starts when the old booster goes, not when it appeared. About half a
  // second of it has passed already, so this stops roughly half a second short of the next spawn
  // and the 1.5 seconds below go past it.
  RunSeconds(manager->defaultSpawnTime - 1.0f);
  EXPECT_EQ(manager->currBooster.Get(), nullptr);
  RunSeconds(1.5f);
  EXPECT_NE(manager->currBooster.Get(), nullptr);
}

TEST_F(BoosterManagerTest, AFreeUpgradeWithNothingToUpgradeGoesAtOnceAndTheNextFrameDrawsAgain) {
  ASSERT_TRUE(Open(0));
  // Switches off every active upgrade pad, which leaves the free upgrade without a target.
  for (Upgradable* pad : world->FindObjectsOfType<Upgradable>(false)) pad->gameObject().SetActive(false);
  // The free upgrade is listed first because the very first draw takes the first template, so the
  // test is sure to hit it.
  manager->boosters = {Template("Boosters/FreeUpgrade"), Template("Boosters/Magnet")};
  manager->spawnTimer = 0;
  RunFrames(1);
  EXPECT_EQ(manager->currBooster.Get(), nullptr);
  // The timer was not set back to defaultSpawnTime, which is what lets the next frame draw again.
  EXPECT_LE(manager->spawnTimer, 0);
  // Later draws start at random and may pick the free upgrade again, so this waits for the magnet
  // instead of counting on a single frame.
  ASSERT_TRUE(RunUntil([&] { return NameOf(manager->currBooster.Get()) == Booster::kMagnet; }, 2));
}

TEST_F(BoosterManagerTest, TheFreeKindOfALevelFromTwoOnIsDrawnUnlessItsFreeUseWasTaken) {
  std::vector<int> codes;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    FreshInstall();
    // Seeded before the restaurant opens, since the code is already chosen when Open returns. The
    // twelve seeds together must produce each of the codes 1, 2 and 3.
    Random::InitState(seed);
    ASSERT_TRUE(Open(2));
    EXPECT_GE(manager->freeCode, 1);
    EXPECT_LE(manager->freeCode, 3);
    codes.push_back(manager->freeCode);
  }
  for (int code : {1, 2, 3}) EXPECT_NE(std::count(codes.begin(), codes.end(), code), 0) << code;
  FreshInstall();
  // The saved mark has to be in place before the level opens. The code is then 0, which stands for
  // no free kind.
  Prefs::SetInt(Booster::LevelUsedKey(2), 1);
  ASSERT_TRUE(Open(2));
  EXPECT_EQ(manager->freeCode, 0);
}

TEST_F(BoosterManagerTest, TakingACheeseTrapRemovesEveryCheeseBoosterUntilItEndsThenBringsBackNewOnes) {
  ASSERT_TRUE(Open(0));
  GameObject* cheeseTemplate = Template("Boosters/Magnet");
  auto cheese = [&](const Vector3& at) {
    // A cheese booster: the magnet's model with the cheese trap's component.
    GameObject* g = world->Instantiate(*cheeseTemplate, at, Quaternion{1, 0, 0, 0});
    world->Destroy(g->GetComponent<MagnetBooster>());
    auto* b = g->AddComponent<CheeseTrapBooster>();
    b->boosterName = Booster::kCheese;
    // Serves twice below: it is the length handed to the trap manager and the time until the
    // finish callback.
    b->timer = 30;
    return b;
  };
  Ref<Booster> first = cheese({0, 0, 30});
  Ref<Booster> second = cheese({3, 0, 30});
  // One frame lets both boosters get into the manager's list.
  RunFrames(1);
  ASSERT_EQ(manager->listCheeseBooster.size(), 2u);
  int finished = 0;
  manager->CheeseBoosterFinishCallback.AddListener([&] { ++finished; });
  auto* traps = world->CreateGameObject("MouseTraps")->AddComponent<TrapSpy>();
  // Has to be set before GiveBooster, which starts the trap through this instance.
  ICheeseTrapManager::Instance = traps;
  // Only the first booster is taken, yet the second must vanish from the floor as well.
  first->GiveBooster();
  EXPECT_EQ(traps->traps, std::vector<float>{30});
  RunFrames(1);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_TRUE(manager->listCheeseBooster.empty());
  ASSERT_FALSE(offer->boosterTimerUIs.empty());
  EXPECT_EQ(offer->boosterTimerUIs.back()->titleText->text, "奶酪陷阱");
  Ref<Booster> respawned = cheese({0, 0, 30});  // the mouse-trap manager puts a new one down, hidden
  RunFrames(1);
  // Hidden only after it has had one active frame. Being active again at the end shows that the
  // manager brought it back when the trap ended.
  respawned->gameObject().SetActive(false);
  // With the two single frames before it, this stays just under the 30 seconds, so the callback
  // has not run. The next 1.5 seconds pass the mark, and it must have run exactly once.
  RunSeconds(29);
  EXPECT_EQ(finished, 0);
  RunSeconds(1.5f);
  EXPECT_EQ(finished, 1);
  ASSERT_NE(respawned.Get(), nullptr);
  EXPECT_TRUE(respawned->gameObject().activeSelf());
}

}  // namespace
}  // namespace bistro::testing
