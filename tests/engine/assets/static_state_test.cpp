/*
 * Checks when statics registered with BISTRO_STATIC_RESET return to their initial values. Tally
 * holds statics of the Scene and World kinds, and Marker writes into them from Awake and
 * OnDestroy, so the tests can tell on which side of a reset an object was made or destroyed. A
 * single load resets the Scene kind, an additive load resets neither, and the end of the world
 * resets both.
 */
#include "engine/core/static_state.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "engine/core/component_impl.h"
#include "engine/math/random.h"
#include "test_components.h"

namespace bistro::testing {

// Process-wide state of both kinds: one scene's (the objects seen) and the whole run's.
struct Tally {
  // The initial value is not empty, so a return to it can be told from a mere clear. The 3 in runs
  // serves the same end.
  static inline std::vector<std::string> seen{"start"};
  BISTRO_STATIC_RESET(Tally::seen, Scene);
  static inline int runs = 3;
  BISTRO_STATIC_RESET(Tally::runs, World);
  static inline Ref<GameObject> keeper;  // an object kept across scene loads
  BISTRO_STATIC_RESET(Tally::keeper, World);
};

// Writes into the tally at creation and at destruction, as the game's singletons and lists do.
struct Marker : Component {
  BISTRO_COMPONENT(Marker)
  template <class V>
  void Fields(V&) {}
  void Awake() override {
    Tally::seen.push_back("awake " + gameObject().name);
    ++Tally::runs;
  }
  void OnDestroy() override {
    Tally::seen.push_back("gone " + gameObject().name);
    ++Tally::runs;
  }
};

}  // namespace bistro::testing

BISTRO_COMPONENT_IMPL(bistro::testing::Marker)

namespace bistro::testing {
namespace {

class StaticStateTest : public AssetsFixture {
 protected:
  void SetUp() override {
    AssetsFixture::SetUp();
    ComponentRegistry::Global().Add<Marker>();
    assets.Write("scenes/Kitchen", R"({"objects": [{"name": "Stove", "components": [{"type": "Marker"}]}]})");
    assets.Write("scenes/Hall", R"({"objects": [{"name": "Table", "components": [{"type": "Marker"}]}]})");
    assets.Write("scenes/Terrace", R"({"objects": [{"name": "Bench", "components": [{"type": "Marker"}]}]})");
  }
  // Adding the marker runs its Awake at once, which adds one entry and one run. After a scene with
  // one marker, runs therefore stands at 3 + 1 + 1 = 5.
  GameObject* MakeKeeper() {
    GameObject* keeper = world->CreateGameObject("Keeper");
    world->DontDestroyOnLoad(keeper);
    keeper->AddComponent<Marker>();
    Tally::keeper = keeper;
    return keeper;
  }
};

TEST_F(StaticStateTest, AWorldsTeardownPutsEveryStaticBackAfterItsObjectsAreGone) {
  ASSERT_TRUE(SceneManager::Get().LoadNow("Kitchen"));
  MakeKeeper();
  Time::timeScale = 0.5f;
  RunFrames(10);
  ASSERT_EQ(Tally::seen, (std::vector<std::string>{"start", "awake Stove", "awake Keeper"}));
  ASSERT_EQ(Tally::runs, 5);
  // Moves the generator off its starting state. Without this, the comparison with seed 0 below
  // could pass even if teardown left the generator alone.
  Random::InitState(99);

  world.reset();  // the objects' OnDestroy write into the tally before it is put back
  EXPECT_EQ(Tally::seen, std::vector<std::string>{"start"});
  EXPECT_EQ(Tally::runs, 3);
  EXPECT_FALSE(Tally::keeper);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::timeAsDouble, 0.0);
  const int drawn = Random::Range(0, 1 << 30);
  Random::InitState(0);
  EXPECT_EQ(drawn, Random::Range(0, 1 << 30)) << "a new world draws as the program's first one did";
}

TEST_F(StaticStateTest, ASingleLoadPutsTheScenesStaticsBackBetweenTheOldObjectsAndTheNew) {
  ASSERT_TRUE(SceneManager::Get().LoadNow("Kitchen"));
  GameObject* keeper = MakeKeeper();
  RunFrames(3);
  const float timeBefore = Time::time;

  // The order shows in the tally. Stove's OnDestroy takes runs from 5 to 6 and appends to seen,
  // the Scene reset cuts seen back to "start", and Table's Awake then appends its entry and takes
  // runs to 7. A reset after the new objects were made would lose "awake Table".
  ASSERT_TRUE(SceneManager::Get().LoadNow("Hall"));
  EXPECT_EQ(Tally::seen, (std::vector<std::string>{"start", "awake Table"}))
      << "the stove's removal is forgotten, the table's creation is not";
  EXPECT_EQ(Tally::runs, 3 + 2 + 2) << "the run's count carries on: two made, one gone, one made";
  EXPECT_EQ(Tally::keeper.Get(), keeper);
  EXPECT_EQ(Time::time, timeBefore);

  ASSERT_TRUE(SceneManager::Get().LoadNow("Terrace", LoadSceneMode::Additive));
  EXPECT_EQ(Tally::seen, (std::vector<std::string>{"start", "awake Table", "awake Bench"}))
      << "an additive load leaves everything as it is";
  EXPECT_EQ(Tally::runs, 8);
}

}  // namespace
}  // namespace bistro::testing
