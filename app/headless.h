#pragma once

#include "app/session.h"

namespace bistro::app {

// Runs the session without a window at a fixed step, then writes the summary. Exit code.
int RunHeadless(Session& session);
// Writes {"gameSeconds", "wallSeconds", "frames", "state"} to `path`; false with a warning when it cannot.
bool WriteSummary(Session& session, const std::string& path);
// One line per game minute: "[mm:ss] N frames, F frames/s (wall), scene S".
void PrintProgressIfDue(Session& session, double& nextMinute);

}  // namespace bistro::app
