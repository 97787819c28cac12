/*
 * Exercises how LevelManager picks, builds, labels and finishes a level, with results read from
 * its fields, the saved Prefs, the captured log and the recorded SDK events. A test stores its
 * Prefs first, then creates the manager through MakeManager, because the saved level number and
 * balance matter while the manager starts. Prefs outlive a manager, so Close followed by a second
 * MakeManager acts as a restart of the game. Two counting fakes stand in for the level generator
 * and the icon cache, which shows when the manager calls them.
 */
#include "game/levels/level_manager.h"

#include <functional>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "game/economy/coin_count.h"
#include "game/skins/ui3d_renderer_cache_link.h"
#include "levels_fixture.h"
#include "fake_distribution_use.h"

namespace bistro::testing {
namespace {

class FakeLevelGenerator final : public Component, public ILevelGenerator {
  BISTRO_COMPONENT(FakeLevelGenerator)
 public:
  template <class V>
  void Fields(V&) {}
  GameObject* GenRandom() override {
    // Counted before the failure check, so an attempt that yields nothing is counted too.
    ++generated;
    if (fail) return nullptr;
    GameObject* level = world().CreateGameObject("Generated");
    // The level gets no geometry, only the component, so baking it for walking logs an error that
    // tests using this fake must expect or silence.
    level->AddComponent<Level>();
    return level;
  }
  void ClearLevel() override { ++cleared; }
  bool fail = false;
  int generated = 0;
  int cleared = 0;
};
BISTRO_COMPONENT_IMPL(FakeLevelGenerator)

class FakeIconCache final : public Component, public IUI3DRendererCache {
  BISTRO_COMPONENT(FakeIconCache)
 public:
  template <class V>
  void Fields(V&) {}
  void Clear() override { ++clears; }
  int clears = 0;
};
BISTRO_COMPONENT_IMPL(FakeIconCache)

class LevelManagerTest : public LevelsFixture {
 protected:
  void SetUp() override {
    LevelsFixture::SetUp();
    // The base SetUp has to run first, since WriteLevel belongs to the fixture. A name outside
    // these four, such as "Nowhere", has no level file.
    for (const char* name : {"A", "B", "C", "Loop"}) WriteLevel(name);
  }

  // A manager with the town lists ["A"] (the town switch is on in this edition)
  // and the other lists ["B"] and ["C"], changed by `configure` before its creation.
  LevelManager* MakeManager(const std::function<void(LevelManager&)>& configure = {}) {
    GameObject* go = world->CreateGameObject("LevelManager");
    // The object stays inactive while the component is added and its lists are filled, so the
    // manager starts only at SetActive(true) and sees the final configuration. The level is built
    // during that activation: several tests read currLevel right after this returns, without
    // running a frame.
    go->SetActive(false);
    auto* m = go->AddComponent<LevelManager>();
    m->levelPrefabs = {"C"};
    m->levelPrefabs2 = {"B"};
    m->levelPrefabs3 = {"A"};
    if (configure) configure(*m);
    go->SetActive(true);
    return m;
  }
  // Leaves the restaurant: the manager and its level go.
  void Close(LevelManager* m) {
    // The level is a separate object that is reached through the manager, so it goes first; once
    // the manager is destroyed, m dangles and callers must replace it before further use.
    if (Level* l = m->currLevel.Get()) world->DestroyImmediate(&l->gameObject());
    world->DestroyImmediate(&m->gameObject());
  }
  int GameStartedEvents() const {
    int n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (const Json& e : sdk.events) n += e["event"] == "GameStarted";
    return n;
  }
  CoinCount* MakeWallet(int saved) {
    // The balance is stored before the component exists, so the new wallet starts from it.
    Prefs::SetInt(CoinCount::kKey, saved);
    return world->CreateGameObject("Coins")->AddComponent<CoinCount>();
  }
};

TEST_F(LevelManagerTest, FreshInstallPlaysLevelZeroNamesItAndStartsItOnce) {
  CoinCount* wallet = MakeWallet(50);
  LevelManager* m = MakeManager();
  RunFrames(1);
  EXPECT_EQ(m->levelNumber, 0);
  ASSERT_TRUE(m->currLevel);
  EXPECT_EQ(m->currLevel->gameObject().name, "A");
  EXPECT_EQ(Level::CurrentLevel.Get(), m->currLevel.Get());
  ASSERT_TRUE(m->currLevel->levelText);
  EXPECT_EQ(m->currLevel->levelText->text, "第1关");
  EXPECT_TRUE(m->firstLevelPlay);
  ASSERT_EQ(sdk.events.size(), 1u);
  EXPECT_EQ(sdk.events[0], (Json{{"event", "GameStarted"}, {"level", "0"}}));
  // The start is remembered under a key per level, "started" plus the zero-based number. This flag
  // is what makes the second opening below skip the event and the wallet reset.
  EXPECT_EQ(Prefs::GetInt("started0"), 1);
  EXPECT_EQ(wallet->coinsCount, 0);
  // The default of -1 tells a stored 0 apart from a key that was removed.
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, -1), 0);

  // Reopening the game on the same level: no second start, the wallet is kept.
  Close(m);
  world->DestroyImmediate(&wallet->gameObject());
  wallet = MakeWallet(30);
  m = MakeManager();
  RunFrames(1);
  EXPECT_FALSE(m->firstLevelPlay);
  EXPECT_EQ(GameStartedEvents(), 1);
  EXPECT_EQ(wallet->coinsCount, 30);
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey), 30);
}

TEST_F(LevelManagerTest, WithoutAWalletTheSavedBalanceIsEmptiedOnAFirstPlay) {
  Prefs::SetInt(CoinCount::kKey, 75);
  MakeManager();
  RunFrames(1);
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, -1), 0);
}

TEST_F(LevelManagerTest, TheBoardNamesTheSavedLevelOneBased) {
  Prefs::SetInt("levelNumber", 3);
  LevelManager* m = MakeManager([](LevelManager& lm) { lm.levelPrefabs3 = {"A", "B", "C", "Loop", "A"}; });
  EXPECT_EQ(m->levelNumber, 3);
  // Saved number 3 is a zero-based index, so it selects "Loop", while the board shows 3 + 1 = 4.
  // The neighbours at indices 2 and 4 have other names, so an index off by one would be noticed.
  EXPECT_EQ(m->currLevel->gameObject().name, "Loop");
  EXPECT_EQ(m->currLevel->levelText->text, "第4关");
}

TEST_F(LevelManagerTest, TheSwitchesPickTheSequencePair) {
  struct Case {
    bool shorterOnboarding;
    const char* expectedLevel;
    int expectedCount;
  } cases[] = {{true, "B", 2}, {false, "A", 3}};
  for (const Case& c : cases) {
    // The flag is static and is read when a manager starts, so it is set before each MakeManager.
    // The two lists differ in both first entry and length, which ties name and count to the same
    // list.
    ABTestManager::TestingShorterOnboardingLevel = c.shorterOnboarding;
    LevelManager* m = MakeManager([](LevelManager& lm) {
      lm.levelPrefabs2 = {"B", "Loop"};
      lm.levelPrefabs3 = {"A", "Loop", "Loop"};
    });
    ASSERT_TRUE(m->currLevel);
    EXPECT_EQ(m->currLevel->gameObject().name, c.expectedLevel) << "shorter onboarding " << c.shorterOnboarding;
    EXPECT_EQ(m->GetLevelsCount(), c.expectedCount);
    Close(m);
  }
}

TEST_F(LevelManagerTest, PastTheMainListTheLoopingListPlays) {
  // Ten main entries cover levels 0 to 9. Level 14 is 14 - 10 = 4 places past them, and 4 % 3 = 1
  // selects "Loop"; taking 14 % 3 = 2 instead would select "C".
  Prefs::SetInt("levelNumber", 14);
  LevelManager* m = MakeManager([](LevelManager& lm) {
    lm.levelPrefabs3 = {"A", "A", "A", "A", "A", "A", "A", "A", "A", "A"};
    lm.loopingLevelPrefabs3 = {"B", "Loop", "C"};
  });
  EXPECT_EQ(m->currLevel->gameObject().name, "Loop");
  EXPECT_EQ(m->currLevel->levelText->text, "第15关");
}

TEST_F(LevelManagerTest, GenerationTakesOverPastTheMainList) {
  // The stand-in generator's level has no floor.
  ExpectError("level Generated: nothing to walk on");
  auto* generator = world->CreateGameObject("Generator")->AddComponent<FakeLevelGenerator>();
  auto configure = [generator](LevelManager& lm) {
    lm.genLevels = true;
    lm.levelPrefabs3 = {"A", "A", "A", "A", "A", "A", "A", "A", "A", "A"};
    // A looping list is present as well, so the later cases show that generation takes precedence
    // over it.
    lm.loopingLevelPrefabs3 = {"Loop"};
    lm.levelGenerator = generator;
  };
  // Level 9 is the last index of the ten templates, so the generator must stay untouched; level 10
  // below is the first one past them.
  Prefs::SetInt("levelNumber", 9);
  LevelManager* m = MakeManager(configure);
  EXPECT_EQ(generator->generated, 0);
  EXPECT_EQ(m->currLevel->gameObject().name, "A");
  Close(m);

  Log::SetQuiet(true);  // the stand-in generated level has no floor to bake
  for (int level : {10, 11, 40}) {
    Prefs::SetInt("levelNumber", level);
    m = MakeManager(configure);
    ASSERT_TRUE(m->currLevel) << level;
    EXPECT_EQ(m->currLevel->gameObject().name, "Generated") << level;
    Close(m);
  }
  Log::SetQuiet(false);
  EXPECT_EQ(generator->generated, 3);
}

TEST_F(LevelManagerTest, GenerationWithoutAGeneratorPlaysTheTemplatesAndSaysSo) {
  Log::SetQuiet(true);
  LogCapture log;
  Prefs::SetInt("levelNumber", 12);
  LevelManager* m = MakeManager([](LevelManager& lm) {
    lm.genLevels = true;
    lm.levelPrefabs3 = {"A", "B"};
  });
  Log::SetQuiet(false);
  ASSERT_TRUE(m->currLevel);
  // Wrapping the number, 12 % 2 = 0, would give "A"; the expected level is the last template in
  // the list.
  EXPECT_EQ(m->currLevel->gameObject().name, "B");
  EXPECT_TRUE(log.Contains("LevelManager: level 12 is past the template lists and there is no level generator; a "
                           "template level plays instead"));
}

TEST_F(LevelManagerTest, AGeneratorThatMakesNothingFallsBackToTheTemplates) {
  auto* generator = world->CreateGameObject("Generator")->AddComponent<FakeLevelGenerator>();
  generator->fail = true;
  Log::SetQuiet(true);
  Prefs::SetInt("levelNumber", 5);
  LevelManager* m = MakeManager([generator](LevelManager& lm) {
    lm.genLevels = true;
    lm.levelGenerator = generator;
  });
  Log::SetQuiet(false);
  // One call means a failed generation is not retried before the template is used.
  EXPECT_EQ(generator->generated, 1);
  ASSERT_TRUE(m->currLevel);
  EXPECT_EQ(m->currLevel->gameObject().name, "A");
}

TEST_F(LevelManagerTest, TheBuiltLevelIsBakedForWalking) {
  LevelManager* m = MakeManager();
  NavMesh& nav = world->GetSystem<NavMesh>();
  // No frame has run yet, so the bake has to be finished by the time activation returns.
  EXPECT_TRUE(nav.isBaked());
  EXPECT_EQ(nav.levelName(), "A");
  NavMeshHit hit;
  EXPECT_TRUE(nav.SamplePosition({1, 0, 1}, 1.0f, hit));
  EXPECT_TRUE(m->currLevel);
}

TEST_F(LevelManagerTest, AMissingLevelFileIsReportedAndNothingIsBuilt) {
  Log::SetQuiet(true);
  LogCapture log;
  LevelManager* m = MakeManager([](LevelManager& lm) { lm.levelPrefabs3 = {"Nowhere"}; });
  RunFrames(2);
  Log::SetQuiet(false);
  EXPECT_FALSE(m->currLevel);
  bool named = false;
  // Only this part of the message is matched, so the rest of the line may change freely.
  for (const auto& line : log.lines()) named = named || line.text.find("level \"Nowhere\" cannot be loaded") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(LevelManagerTest, EmptyListsAreReported) {
  Log::SetQuiet(true);
  LogCapture log;
  // The other two lists still hold "C" and "B", so this also shows that an empty selected list
  // does not borrow from them.
  LevelManager* m = MakeManager([](LevelManager& lm) { lm.levelPrefabs3.clear(); });
  Log::SetQuiet(false);
  EXPECT_FALSE(m->currLevel);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LevelManagerTest, NextLevelReportsTheFinishAndAdvances) {
  FakeDistributionSdk dist;
  dist.readyByDefault = false;
  // dist is declared before usingDist and is therefore destroyed after it.
  UseDistribution usingDist(dist);
  auto* cache = world->CreateGameObject("Icons")->AddComponent<FakeIconCache>();
  IUI3DRendererCache::Instance = cache;
  auto* generator = world->CreateGameObject("Generator")->AddComponent<FakeLevelGenerator>();
  Prefs::SetInt("levelNumber", 2);
  // Marks level 2 as already started; otherwise the first-play reset would empty the wallet before
  // the check for 120.
  Prefs::SetInt("started2", 1);
  CoinCount* wallet = MakeWallet(120);
  // genLevels keeps its default here, yet finishing the level is still expected to call ClearLevel
  // once.
  LevelManager* m = MakeManager([generator](LevelManager& lm) { lm.levelGenerator = generator; });
  RunFrames(1);
  EXPECT_EQ(wallet->coinsCount, 120) << "a level already started keeps its wallet";
  EXPECT_EQ(cache->clears, 1);

  // 2400 seconds is 40 minutes. The GameFinished score carries it whole, while the distribution
  // event is limited to 30 * 60 = 1800. No frame runs before NextLevel, so the value is still
  // exact.
  m->playTime = 2400;
  m->NextLevel();
  ASSERT_FALSE(sdk.events.empty());
  EXPECT_EQ(sdk.events.back(), (Json{{"event", "GameFinished"}, {"completed", true}, {"score", 2400}, {"level", "2"}}));
  EXPECT_EQ(EventTexts(dist), (std::vector<std::string>{"finish:L_2:", "self_InGame{level=2,time=1800,}"}))
      << "the play time reported is capped at 30 minutes";
  EXPECT_EQ(m->levelNumber, 3);
  EXPECT_EQ(Prefs::GetInt("levelNumber"), 3);
  EXPECT_EQ(wallet->coinsCount, 0);
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, -1), 0);
  EXPECT_FALSE(m->shouldSavePlaytime);
  EXPECT_EQ(cache->clears, 2);
  EXPECT_EQ(generator->cleared, 1);

  const float frozen = m->playTime;
  RunSeconds(2);
  EXPECT_FLOAT_EQ(m->playTime, frozen) << "the old level's time stops counting";
}

TEST_F(LevelManagerTest, ShortPlayTimeIsReportedWhole) {
  FakeDistributionSdk dist;
  dist.readyByDefault = false;
  UseDistribution usingDist(dist);
  LevelManager* m = MakeManager();
  m->playTime = 75.8f;
  m->NextLevel();
  // The fraction is cut off, not rounded: 75.8 becomes 75, where rounding would give 76.
  EXPECT_EQ(sdk.events.back()["score"], 75);
  EXPECT_EQ(EventTexts(dist).back(), "self_InGame{level=0,time=75,}");
}

TEST_F(LevelManagerTest, PlayTimeIsCountedAndSavedAtMostOncePerSecond) {
  Prefs::SetFloat("playtime0", 100);
  LevelManager* m = MakeManager();
  EXPECT_FLOAT_EQ(m->playTime, 100);
  int saves = 0;
  float lastSaved = Prefs::GetFloat("playtime0");
  for (int frame = 0; frame < 150; ++frame) {  // 5 s
    RunFrames(1);
    const float saved = Prefs::GetFloat("playtime0");
    // A save is recognised by a change in the stored value. lastSaved is read after the manager
    // starts, so only saves made during the loop count.
    if (saved != lastSaved) ++saves;
    lastSaved = saved;
    // The unsaved part may reach one second plus about one frame of 1/30 s, roughly 1.03, which
    // the bound of 1.1 leaves room for.
    EXPECT_LE(m->playTime - saved, 1.1f) << "frame " << frame;
  }
  EXPECT_NEAR(m->playTime, 105, 0.05);
  EXPECT_GE(saves, 4);
  // Five seconds allow five saves, but the last may fall just after frame 150, so four is accepted
  // too.
  EXPECT_LE(saves, 5);
}

TEST_F(LevelManagerTest, SetLevelStoresAndRefusesNegativeNumbers) {
  LevelManager* m = MakeManager();
  m->SetLevel(7);
  EXPECT_EQ(m->levelNumber, 7);
  EXPECT_EQ(Prefs::GetInt("levelNumber"), 7);
  Log::SetQuiet(true);
  LogCapture log;
  m->SetLevel(-2);
  Log::SetQuiet(false);
  // A refused number must leave both the field and the saved value at 7.
  EXPECT_EQ(m->levelNumber, 7);
  EXPECT_EQ(Prefs::GetInt("levelNumber"), 7);
  EXPECT_TRUE(log.Contains("LevelManager: SetLevel(-2) refused: level numbers start at 0"));
}

TEST_F(LevelManagerTest, ASavedNumberOutOfRangeIsMendedWithOneWarning) {
  struct Case {
    int saved;
    int plays;
    const char* board;
  } cases[] = {
      {2147483647, 9999, "第10000关"},
      {10000, 9999, "第10000关"},
      {-2147483647 - 1, 0, "第1关"},
  };
  for (const Case& c : cases) {
    Prefs::SetInt("levelNumber", c.saved);
    Log::SetQuiet(true);
    LogCapture log;
    LevelManager* m = MakeManager([](LevelManager& lm) {
      lm.levelPrefabs3 = {"A"};
      lm.loopingLevelPrefabs3 = {"B", "C"};
    });
    EXPECT_EQ(m->levelNumber, c.plays) << c.saved;
    ASSERT_TRUE(m->currLevel) << c.saved;
    EXPECT_EQ(m->currLevel->levelText->text, c.board) << c.saved;
    EXPECT_EQ(Prefs::GetInt("levelNumber"), c.plays) << c.saved;
    Close(m);
    // The second manager starts from the corrected value in Prefs. The same capture covers both
    // starts, so a count of one warning proves the second start stayed silent.
    m = MakeManager();
    Log::SetQuiet(false);
    EXPECT_EQ(m->levelNumber, c.plays);
    EXPECT_EQ(log.Count(LogLevel::Warn), 1) << c.saved << ": the mended number is kept";
    EXPECT_TRUE(log.Contains("LevelManager: the saved level number " + std::to_string(c.saved) +
                             " is outside 0..9999; level " + std::to_string(c.plays) + " plays"));
    Close(m);
  }
}

TEST_F(LevelManagerTest, TheLastLevelNumberIsNotPassed) {
  Prefs::SetInt("levelNumber", LevelManager::kMaxLevelNumber);
  LevelManager* m = MakeManager();
  // At the upper limit NextLevel keeps the number where it is, in the field and in Prefs, so the
  // stored value stays within the accepted range.
  m->NextLevel();
  EXPECT_EQ(m->levelNumber, LevelManager::kMaxLevelNumber);
  EXPECT_EQ(Prefs::GetInt("levelNumber"), LevelManager::kMaxLevelNumber);

  Log::SetQuiet(true);
  LogCapture log;
  m->SetLevel(LevelManager::kMaxLevelNumber + 1);
  Log::SetQuiet(false);
  EXPECT_EQ(m->levelNumber, LevelManager::kMaxLevelNumber);
  EXPECT_TRUE(log.Contains("LevelManager: SetLevel(10000) refused: level numbers end at 9999"));
}

TEST_F(LevelManagerTest, ANegativeSavedNumberPlaysTheFirstLevel) {
  Prefs::SetInt("levelNumber", -4);
  Log::SetQuiet(true);
  LevelManager* m = MakeManager();
  Log::SetQuiet(false);
  EXPECT_EQ(m->levelNumber, 0);
  EXPECT_EQ(m->currLevel->levelText->text, "第1关");
}

}  // namespace
}  // namespace bistro::testing
