// What gameplay asks of the tutorial's step counter until the tutorial is
// built: the tutorial component implements ITutorialSteps beside ITutorial.
// Without a tutorial, or one that does not count steps, nothing happens.
#pragma once

#include "game/tutorial/tutorial_link.h"

namespace bistro {

class ITutorialSteps {
 public:
  virtual ~ITutorialSteps() = default;
  virtual int TutIdx() const = 0;  // the current step index, tutIdx
  virtual void Next() = 0;         // moves to the following step

  static ITutorialSteps* Current() { return dynamic_cast<ITutorialSteps*>(ITutorial::Instance.Get()); }
};

}  // namespace bistro
