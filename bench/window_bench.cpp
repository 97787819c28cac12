// The game in a window against the same game headless: how much a drawn frame costs
// the main thread. The second shipped level, fully grown (GrowFully), with the bot
// (BISTRO_BENCH_LEVEL=0, 1 or 2 picks another shipped level).
//
//   BM_HeadlessGrownFrame  one 1/30 s frame with nothing drawn (the bot's look and push,
//                          then Session::Step);
//   BM_WindowGrownFrame    the same frames with the renderer drawing in the Draw phase
//                          (RenderSystem, as the windowed program has it), the window
//                          shown and the drawing finished (glFinish);
//     ratio window_cpu_over_headless   the main thread's own work per window frame (its CPU
//                                      time less its CPU time inside the GL calls that draw
//                                      and show the frame: Renderer::driverWork) over the
//                                      headless frame's CPU time, side by side in one run;
//     figure window_fps                 frames a second by the wall clock, drawing finished;
//     figure window_driver_ms           the wall time inside those GL calls per frame;
//     figure window_draw_calls          GL draw calls of the last frame.
//
// The window uses SDL's off-screen driver unless SDL_VIDEODRIVER says otherwise (under
// Xvfb: SDL_VIDEODRIVER=x11). Without any GL context the window benchmark is skipped
// with the reason and no ratio is printed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game_run.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kSecondLevel = 1;
constexpr int kShippedLevels = 3;

// The level asked for in BISTRO_BENCH_LEVEL, else the second; `why` says what was wrong with the ask.
int LevelToGrow(std::string& why) {
  const char* asked = getenv("BISTRO_BENCH_LEVEL");
  if (!asked || !*asked) return kSecondLevel;
  char* end = nullptr;
  const long level = std::strtol(asked, &end, 10);
  if (*end || level < 0 || level >= kShippedLevels) {
    why = std::string("BISTRO_BENCH_LEVEL=") + asked + ": not a shipped level (0 to " +
          std::to_string(kShippedLevels - 1) + ")";
    return -1;
  }
  return static_cast<int>(level);
}
constexpr float kWarmupSeconds = 60;

// The window and renderer go after the game (its world draws with them).
struct Shared {
  Window window;
  Renderer renderer;
  bench::GameRun run{"window"};
  std::string error;  // empty: the game is playing
  double headlessCpu = 0;  // seconds a frame
};

Shared& Game() {
  static std::unique_ptr<Shared> shared = [] {
    Log::SetQuiet(getenv("BISTRO_BENCH_LOG") == nullptr);
    auto s = std::make_unique<Shared>();
    bench::Bought bought;
    const int level = LevelToGrow(s->error);
    if (level >= 0) bench::StartGrown(s->run, level, kWarmupSeconds, bought, s->error);
    return s;
  }();
  return *shared;
}

void BM_HeadlessGrownFrame(benchmark::State& state) {
  Shared& g = Game();
  if (!g.error.empty()) return state.SkipWithError(g.error.c_str());
  int frames = 0;
  const double cpu = bench::ThreadCpuNow();
  for (auto _ : state) {
    g.run.Frame();
    ++frames;
  }
  g.headlessCpu = (bench::ThreadCpuNow() - cpu) / frames;
  state.counters["cpu_us"] = g.headlessCpu * 1e6;
}
BENCHMARK(BM_HeadlessGrownFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_WindowGrownFrame(benchmark::State& state) {
  Shared& g = Game();
  if (!g.error.empty()) return state.SkipWithError(g.error.c_str());
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Window& window = g.window;
  Renderer& renderer = g.renderer;
  WindowOptions o;
  o.allowOffscreen = true;
  o.vsync = false;
  static std::string why;
  why = window.Open(o);
  if (!why.empty()) {
    why = "no GL context, so no window frame to time: " + why;
    return state.SkipWithError(why.c_str());
  }
  why = renderer.Init(window);
  if (!why.empty()) return state.SkipWithError(why.c_str());
  g.run.world().GetSystem<RenderSystem>(renderer, &window);
  for (int i = 0; i < 30; ++i) g.run.Frame();  // the glyph atlas, the first textures
  renderer.Finish();
  int frames = 0;
  const DriverWork before = renderer.driverWork();
  const double wall = bench::WallNow(), cpu = bench::ThreadCpuNow();
  for (auto _ : state) {
    window.PollEvents();
    g.run.Frame();
    renderer.Finish();
    ++frames;
  }
  const double wallPerFrame = (bench::WallNow() - wall) / frames;
  const double cpuPerFrame = (bench::ThreadCpuNow() - cpu) / frames;
  const DriverWork& after = renderer.driverWork();
  const double driverPerFrame = (after.wall.seconds() - before.wall.seconds()) / frames;
  const double ownPerFrame = cpuPerFrame - (after.cpuSeconds() - before.cpuSeconds()) / frames;
  state.counters["frame_us"] = wallPerFrame * 1e6;
  state.counters["cpu_us"] = cpuPerFrame * 1e6;
  state.counters["own_cpu_us"] = ownPerFrame * 1e6;
  state.counters["driver_us"] = driverPerFrame * 1e6;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["drawn"] = renderer.stats().drawn;
  state.counters["ui_commands"] = renderer.stats().uiCommands;
  if (g.headlessCpu > 0) bench::ReportRatio("window_cpu_over_headless", ownPerFrame / g.headlessCpu);
  bench::ReportFigure("window_fps", 1.0 / wallPerFrame);
  bench::ReportFigure("window_driver_ms", driverPerFrame * 1e3);
  bench::ReportFigure("window_draw_calls", renderer.stats().drawCalls);
}
BENCHMARK(BM_WindowGrownFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
