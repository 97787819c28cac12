// What tables tell the tutorial: a group has paid. The tutorial component
// implements ITutorialPayReport beside ITutorial; without a tutorial, or one
// that does not listen, nothing happens.
#pragma once

#include "game/tutorial/tutorial_link.h"

namespace bistro {

class ITutorialPayReport {
 public:
  virtual ~ITutorialPayReport() = default;
  virtual void ReportPay() = 0;

  // The live tutorial's pay report, or none.
  static ITutorialPayReport* Current() { return dynamic_cast<ITutorialPayReport*>(ITutorial::Instance.Get()); }
};

}  // namespace bistro
