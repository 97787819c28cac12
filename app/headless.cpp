/*
 * Drives a session at a fixed step with no window. One lambda advances the bot, the session and
 * the minute report, and either a script or a counted loop calls it until the frames are used up
 * or a stop is asked for. The progress printer moves the next-minute mark, and the lambda compares
 * the mark before and after to learn that a game minute has passed. The summary comes last, so it
 * holds the totals of the whole run.
 */
#include "app/headless.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/bot/bot.h"
#include "app/bot/bot_report.h"
#include "app/program_host.h"
#include "app/stop_signal.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/levels/loop_check.h"
#include "game/levels/stall_tracker.h"

namespace bistro::app {

bool WriteSummary(Session& session, const std::string& path) {
  Json j = {{"gameSeconds", Time::timeAsDouble},
            {"wallSeconds", session.wallSeconds()},
            {"frames", session.frames()},
            {"slowestMinuteSpeed", session.minuteSpeed().slowest()},
            {"state", session.State()}};
  std::ofstream out(path);
  if (!out) {
    Log::Warn("cannot write the summary to " + path);
    return false;
  }
  out << j.dump(2) << "\n";
  return static_cast<bool>(out);
}

void PrintProgressIfDue(Session& session, double& nextMinute, const Bot* bot) {
  // The tolerance absorbs rounding in the summed steps: a clock at 59.9999999 counts as the full
  // minute, and the same 1e-6 in the floor below makes the line read 01:00 instead of 00:59.
  if (Time::timeAsDouble + 1e-6 < nextMinute) return;
  const int total = static_cast<int>(std::floor(Time::timeAsDouble + 1e-6));
  double wall = std::max(1e-9, session.wallSeconds());
  const std::string botView = bot ? ", " + BotProgress(session.world(), *bot) : std::string();
  const long long frames = session.frames();
  // Ending the minute also starts the next one, so this runs once per printed line.
  const double minuteSpeed = session.minuteSpeed().EndMinute(Time::timeAsDouble, session.wallSeconds());
  std::printf("[%02d:%02d] %lld frames, %.0f frames/s, %.0fx real time this minute, scene %s%s\n", total / 60,
              total % 60, frames, static_cast<double>(frames) / wall, minuteSpeed,
              session.world().SceneName(session.world().activeScene()).c_str(), botView.c_str());
  std::fflush(stdout);
  nextMinute += 60.0;
}

int RunHeadless(Session& session) {
  const Options& o = session.options();
  if (!o.screenshot.empty()) {
    // Only a window draws: no picture here is an error, not a quiet success.
    std::fprintf(stderr, "bistro: no screenshot: no window could be opened to draw it\n");
    return 1;
  }
  const float step = Session::kHeadlessStep;
  double nextMinute = 60.0;
  int exitCode = 0;
  std::unique_ptr<Bot> bot = o.bot ? std::make_unique<Bot>() : nullptr;
  // Every run watches for stalls from its first frame; the bot's runs check the loop once a game minute.
  StallTracker::Of(session.world());
  LoopCheck* loop = bot ? &LoopCheck::Of(session.world()) : nullptr;
  // Minutes are timed from the first frame: loading is not part of any.
  session.minuteSpeed().Begin(Time::timeAsDouble, session.wallSeconds());
  auto stepFrame = [&] {
    if (bot) bot->Tick(session.world(), step);
    session.Step(step);
    const double due = nextMinute;
    PrintProgressIfDue(session, nextMinute, bot.get());
    if (loop && nextMinute != due) loop->Report();
  };
  if (!o.script.empty()) {
    ProgramHost host(session, step, stepFrame);
    std::ifstream in(o.script);
    ScriptResult r = RunScript(in, o.script, host, std::cout);
    exitCode = r.exitCode;
  } else {
    // Frames win over seconds. Rounding matters because the step is a float: 10 s at 1/30 s
    // divides to just under 300 and must still give 300 frames.
    const std::int64_t frames = o.frames >= 0 ? o.frames : std::llround((o.seconds >= 0 ? o.seconds : 10.0) / step);
    for (std::int64_t i = 0; i < frames && !StopRequested() && !Application::QuitRequested(); ++i) stepFrame();
  }
  // The summary is written before the exit code is tested, so a failed script still gets one and
  // keeps its own code.
  if (!o.summaryJson.empty() && !WriteSummary(session, o.summaryJson) && exitCode == 0) exitCode = 1;
  return exitCode;
}

}  // namespace bistro::app
