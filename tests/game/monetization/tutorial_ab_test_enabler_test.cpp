/*
 * Checks that the enabler swaps two tutorials as soon as its object is switched on. Stub tutorials
 * count their Start calls, and the enabler is given both while its object is off. The swap has to
 * be done before the first frame, or the old tutorial would start as well.
 */
#include "game/monetization/tutorial_ab_test_enabler.h"

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "world_fixture.h"

namespace bistro {
namespace {

class StubTutorial final : public Component, public ITutorial {
  BISTRO_COMPONENT(StubTutorial)
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override { ++starts; }
  int starts = 0;
};
BISTRO_COMPONENT_IMPL(StubTutorial)

using TutorialABTestEnablerTest = testing::WorldFixture;

TEST_F(TutorialABTestEnablerTest, NewOnboardingKeepsTheAbTestTutorialBeforeEitherStarts) {
  auto* oldTutorial = world->CreateGameObject("Tutorial")->AddComponent<StubTutorial>();
  auto* newTutorial = world->CreateGameObject("TutorialNew")->AddComponent<StubTutorial>();
  newTutorial->gameObject().SetActive(false);
  // Set up inactive, so that creation (Awake) happens with the references set, as in a scene load.
  GameObject* source = world->CreateGameObject("Enabler");
  source->SetActive(false);
  auto* e = source->AddComponent<TutorialABTestEnabler>();
  e->defaultTutorial = oldTutorial;
  e->abTestTutorial = newTutorial;
  source->SetActive(true);
  EXPECT_TRUE(newTutorial->gameObject().activeSelf());
  EXPECT_FALSE(oldTutorial->gameObject().activeSelf());
  EXPECT_EQ(ITutorial::Instance.Get(), static_cast<ITutorial*>(newTutorial));
  // Start waits for a frame, so the counts mean something only after running some; the second
  // frame would show a repeated Start.
  RunFrames(2);
  EXPECT_EQ(oldTutorial->starts, 0);
  EXPECT_EQ(newTutorial->starts, 1);
}

// Both references stay null here, and neither creation nor a frame may trip over them.
TEST_F(TutorialABTestEnablerTest, MissingTutorialsAreSkipped) {
  GameObject* source = world->CreateGameObject("Enabler");
  source->AddComponent<TutorialABTestEnabler>();
  EXPECT_FALSE(ITutorial::Instance);
  RunFrames(1);
}

}  // namespace
}  // namespace bistro
