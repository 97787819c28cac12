// How the frame grows as a restaurant is opened up: the first shipped level from a fresh
// save (only its truck open, the bot buying its first pads) against the same level with
// every unlock pad bought and every upgrade pad at its cap (waiter and unloader working),
// both played by the bot from a fixed seed after a warm-up.
//
//   ratio grown_over_start     whole frame of the grown level / of the level at its start
//   figure level_sim_start     game seconds per wall second at the start
//   figure level_sim_grown     the same, grown
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "game/economy/unlock_area.h"
#include "game_run.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kFirstLevel = 0;
constexpr float kWarmupSeconds = 90;
constexpr int kFrames = 900;  // 30 game seconds measured

struct Figures {
  double frame = 0;  // wall seconds per frame
};
Figures& Start() {
  static Figures f;
  return f;
}

bool Open(benchmark::State& state, bench::GameRun& run) {
  Log::SetQuiet(getenv("BISTRO_BENCH_LOG") == nullptr);
  static std::string message;
  if (!run.Start(kFirstLevel, message)) {
    state.SkipWithError(message.c_str());
    return false;
  }
  run.Run(2);
  if (run.LevelName().empty()) {
    message = "no level is playing (scene " + run.SceneName() + ")";
    state.SkipWithError(message.c_str());
    return false;
  }
  state.SetLabel(run.LevelName());
  return true;
}

double Measure(benchmark::State& state, bench::GameRun& run) {
  int frames = 0;
  double botSeconds = 0;
  const double start = bench::WallNow();
  for (auto _ : state) {
    run.TimedFrame(botSeconds);
    ++frames;
  }
  const double frame = (bench::WallNow() - start) / frames;
  state.counters["frame_us"] = frame * 1e6;
  state.counters["bot_us"] = botSeconds / frames * 1e6;
  state.counters["objects"] = run.world().ObjectCount();
  state.counters["tables"] = run.ActiveTables();
  return frame;
}

int OpenedPads(bench::GameRun& run) {
  int n = 0;
  for (UnlockArea* pad : run.world().FindObjectsOfType<UnlockArea>(true)) n += pad->IsOpened() ? 1 : 0;
  return n;
}

void BM_FirstLevelStart(benchmark::State& state) {
  bench::GameRun run("start");
  if (!Open(state, run)) return;
  run.Run(kWarmupSeconds);
  Start().frame = Measure(state, run);
  state.counters["unlocked"] = OpenedPads(run);
  bench::ReportFigure("level_sim_start", bench::GameRun::kStep / Start().frame);
}
BENCHMARK(BM_FirstLevelStart)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_FirstLevelGrown(benchmark::State& state) {
  bench::GameRun run("grown");
  if (!Open(state, run)) return;
  const bench::Bought bought = bench::GrowFully(run);
  run.Run(kWarmupSeconds);
  const double frame = Measure(state, run);
  state.counters["unlocked"] = OpenedPads(run);
  state.counters["bought_unlocks"] = bought.unlocks;
  state.counters["bought_upgrades"] = bought.upgrades;
  bench::ReportFigure("level_sim_grown", bench::GameRun::kStep / frame);
  if (Start().frame > 0) bench::ReportRatio("grown_over_start", frame / Start().frame);
}
BENCHMARK(BM_FirstLevelGrown)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
