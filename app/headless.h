#pragma once

#include "app/session.h"

namespace bistro::app {

class Bot;

// Runs the session without a window at a fixed step, then writes the summary. Exit code.
int RunHeadless(Session& session);
// Writes {"gameSeconds", "wallSeconds", "frames", "slowestMinuteSpeed", "state"} to `path`; false with a warning when it cannot.
bool WriteSummary(Session& session, const std::string& path);
// One line per game minute: "[mm:ss] N frames, F frames/s (wall), X x real time this minute, scene S", then the bot's view when it plays.
void PrintProgressIfDue(Session& session, double& nextMinute, const Bot* bot = nullptr);

}  // namespace bistro::app
