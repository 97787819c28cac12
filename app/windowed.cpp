#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/bot/bot.h"
#include "app/headless.h"
#include "app/program_host.h"
#include "app/stop_signal.h"
#include "engine/core/application.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_audio_service.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/prefs.h"
#include "game/levels/stall_tracker.h"

namespace bistro::app {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<int> RunWindowed(Session& session) {
  const Options& o = session.options();
  Window window;
  WindowOptions wo;
  wo.title = "Bistro";
  // A screenshot needs a GL context, not a screen: SDL's off-screen driver will do.
  wo.allowOffscreen = !o.screenshot.empty();
  std::string why = window.Open(wo);
  if (!why.empty()) {
    std::printf("bistro: no window (%s); running headless\n", why.c_str());
    return std::nullopt;
  }
  Renderer renderer;
  why = renderer.Init(window);
  if (!why.empty()) {
    std::printf("bistro: cannot draw in the window (%s); running headless\n", why.c_str());
    return std::nullopt;
  }
  SdlAudioService audio;
  Audio::Use(&audio);

  World& world = session.world();
  StallTracker::Of(world);  // the summary reports stalls in the window too
  // A screenshot draws only its last frames: the ones before run undrawn at full speed.
  auto startDrawing = [&] { return &world.GetSystem<RenderSystem>(renderer, &window); };
  RenderSystem* drawing = o.screenshot.empty() ? startDrawing() : nullptr;
  window.onFocusChanged = [&world](bool focused) {
    world.SetApplicationFocus(focused);
    if (!focused) Prefs::Commit();
  };

  int exitCode = 0;
  std::unique_ptr<Bot> bot = o.bot ? std::make_unique<Bot>() : nullptr;
  // Scripts and screenshots step by the fixed frame so they give the same picture every run.
  // A long run up to a screenshot prints its game minutes as a headless run does.
  double nextMinute = 60.0;
  auto fixedFrame = [&] {
    window.PollEvents();
    if (bot) bot->Tick(world, static_cast<float>(kFrameSeconds));
    session.Step(static_cast<float>(kFrameSeconds));
    PrintProgressIfDue(session, nextMinute, bot.get());
  };

  if (!o.screenshot.empty()) {
    const int frame = o.frames > 0 ? o.frames : 30;
    const int drawn = std::clamp(o.drawnFrames, 1, frame);
    for (int i = drawn; i < frame && !StopRequested(); ++i) fixedFrame();
    drawing = startDrawing();
    drawing->RequestScreenshot(o.screenshot, drawn);
    for (int i = 0; i < drawn && !drawing->screenshotDone() && !StopRequested(); ++i) fixedFrame();
    if (StopRequested()) {
      std::fprintf(stderr, "bistro: stopped before the screenshot was taken\n");
    } else if (drawing->screenshotDone() && drawing->screenshotError().empty()) {
      Log::Info("screenshot of frame " + std::to_string(frame) + " after drawing " +
                std::to_string(drawing->framesDrawn()) + " frames");
    } else {
      std::fprintf(stderr, "bistro: no screenshot: %s\n",
                   drawing->screenshotDone() ? drawing->screenshotError().c_str() : "the frame was not drawn");
      exitCode = 1;
    }
  } else if (!o.script.empty()) {
    ProgramHost host(session, static_cast<float>(kFrameSeconds), fixedFrame);
    host.screenshot = [&renderer](const std::string& file, std::string& reason) {
      reason = renderer.SaveScreenshot(file);
      return reason.empty();
    };
    std::ifstream in(o.script);
    exitCode = RunScript(in, o.script, host, std::cout).exitCode;
  } else {
    // Real time, 30 frames per second, until the window closes or the asked time has passed.
    const double limitSeconds = o.seconds >= 0 ? o.seconds : -1;
    auto last = Clock::now();
    auto next = last;
    while (!window.closeRequested() && !StopRequested() && !Application::QuitRequested()) {
      window.PollEvents();
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      const float frame = static_cast<float>(std::min(dt, 0.1));
      if (bot) bot->Tick(world, frame);
      session.Step(frame);
      if (o.frames >= 0 && session.frames() >= o.frames) break;
      if (limitSeconds >= 0 && Time::unscaledTimeAsDouble >= limitSeconds) break;
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
      if (next < Clock::now()) next = Clock::now();  // a slow frame does not make the next ones rush
      std::this_thread::sleep_until(next);
    }
  }
  if (!o.summaryJson.empty() && !WriteSummary(session, o.summaryJson) && exitCode == 0) exitCode = 1;
  // The world goes before the renderer, the window and the audio device it uses.
  session.Shutdown();
  Audio::Use(nullptr);
  return exitCode;
}

}  // namespace bistro::app
