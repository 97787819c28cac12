// TutorialABTestEnabler: keeps one of two tutorial objects by the onboarding
// switch, at creation, before either tutorial reaches its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_link.h"

namespace bistro {

class TutorialABTestEnabler final : public Component {
  BISTRO_COMPONENT(TutorialABTestEnabler)

 public:
  Ref<ITutorial> defaultTutorial;
  Ref<ITutorial> abTestTutorial;

  template <class V>
  void Fields(V& v) {
    v("defaultTutorial", defaultTutorial);
    v("abTestTutorial", abTestTutorial);
  }

  void Awake() override;
};

}  // namespace bistro
