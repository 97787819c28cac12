/*
 * Switches one of two tutorial objects on and the other off by a static test flag, then publishes
 * the kept one as ITutorial::Instance.
 */
#include "game/monetization/tutorial_ab_test_enabler.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {
namespace {

void SetTutorialActive(const Ref<ITutorial>& tutorial, bool active) {
  // The cast goes from the interface to the component that has the game object; an empty reference
  // is skipped.
  if (auto* c = dynamic_cast<Component*>(tutorial.Get())) c->gameObject().SetActive(active);
}

}  // namespace

void TutorialABTestEnabler::Awake() {
  const bool useAbTest = ABTestManager::TestingNewOnboarding;
  const Ref<ITutorial>& kept = useAbTest ? abTestTutorial : defaultTutorial;
  const Ref<ITutorial>& dropped = useAbTest ? defaultTutorial : abTestTutorial;
  SetTutorialActive(kept, true);
  SetTutorialActive(dropped, false);
  ITutorial::Instance = kept;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::TutorialABTestEnabler)
