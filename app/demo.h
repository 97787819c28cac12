// The headless demos of the bistro program.
#pragma once

#include <string>

namespace bistro::app {

struct DemoOptions {
  float seconds = 10;
  float frameStep = 1.0f / 30.0f;
  unsigned seed = 1;
};

// A few objects that spin, tween, are copied and destroyed; prints what happened. Exit code.
int RunCoreDemo(const DemoOptions& options);
// A scene file with a floor, walls, triggers, a walking agent and falling bodies. Exit code.
int RunWorldDemo(const DemoOptions& options);

}  // namespace bistro::app
