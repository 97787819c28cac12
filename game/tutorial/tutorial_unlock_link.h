// What unlock pads tell the tutorial: a pad whose reportToTutorial is set has
// unlocked. The tutorial component implements ITutorialUnlockReport beside
// ITutorial; without a tutorial, or one that does not listen, nothing happens.
#pragma once

#include "game/tutorial/tutorial_link.h"

namespace bistro {

class UnlockArea;

class ITutorialUnlockReport {
 public:
  virtual ~ITutorialUnlockReport() = default;
  virtual void ReportUnlock(UnlockArea& area) = 0;

  // The live tutorial's unlock report, or none.
  static ITutorialUnlockReport* Current() {
    return dynamic_cast<ITutorialUnlockReport*>(ITutorial::Instance.Get());
  }
};

}  // namespace bistro
