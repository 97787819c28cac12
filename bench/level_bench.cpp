// The real game, headless, with the bot playing a shipped level: how much of a
// frame is the raw library work, and how fast the game runs.
//
//   BM_LevelFrame          the second shipped level (saved level number 1), from a fresh
//                          save, after a warm-up; per iteration one whole 1/30 s frame
//                          (the bot's look and push, then Session::Step).
//     ratio frame_over_raw     whole frame / (Bullet's stepSimulation + dtCrowd::update inside
//                              it), from the engine's RawWorkStats of the same frames;
//     figure level_sim         game seconds simulated per wall second (one thread);
//   the same figures "_without_bot" leave out the bot's part of the frame (the player's
//   side: looking at the restaurant and pushing the stick), timed apart.
//   BM_LevelFrameInfinite  the same, with every pile's capacity at 1000 and every pile that
//                          has a kind of item filled to it (ratio level_sim_infinite, to
//                          BM_LevelFrame's frame).
//   BM_Stress8 / 32        a generated level: the second level's kitchen and dining room
//                          with 8 or 32 tables and stations and customers in proportion
//                          (ratio scale_32_over_8).
//
// Each run starts the game in a temporary data folder (removed afterwards) with a fixed
// seed. Counters: frame and raw times per frame, Bullet and crowd apart, bodies awake,
// agents, objects, coins, tables.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/assets/asset_roots.h"
#include "engine/core/field_json.h"
#include "engine/core/frame_stats.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr float kStep = app::Session::kHeadlessStep;
constexpr int kSecondLevel = 1;  // level numbers count from 0
constexpr float kWarmupSeconds = 90;
constexpr int kFrames = 900;  // 30 game seconds measured

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This thread's CPU time: on a busy machine the wall clock also counts the time other
// programs had the core; this does not.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run of the game in a folder of its own.
class GameRun {
 public:
  explicit GameRun(const std::string& tag) {
    dir_ = std::filesystem::temp_directory_path() /
           ("bistro_level_bench_" + tag + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir_);
  }
  ~GameRun() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // The saved level number is written before the game opens its store, as a returning player's would be.
  bool Start(int levelNumber, std::string& why) {
    {
      auto store = PrefsStore::OpenFile(DefaultPrefsPath(dir_.string()));
      if (!store) {
        why = "cannot open a store in " + dir_.string();
        return false;
      }
      Prefs::Use(store.get());
      Prefs::SetInt(LevelManager::kLevelNumberKey, levelNumber);
      Prefs::Commit();
      Prefs::Use(nullptr);
    }
    app::Options o;
    o.headless = true;
    o.bot = true;
    o.seed = 7;
    o.dataDir = dir_.string();
    o.configFile = (dir_ / "bistro.json").string();  // none: the defaults
    o.scene = "SampleScene";  // the restaurant itself: a returning player's loading scene opens the town menu
    session_ = std::make_unique<app::Session>(o);
    if (!session_->Start(why)) return false;
    bot_ = std::make_unique<app::Bot>();
    return true;
  }

  void Frame() {
    bot_->Tick(session_->world(), kStep);
    session_->Step(kStep);
  }
  // The same, timing the bot's part apart.
  void TimedFrame(double& botSeconds) {
    const double t0 = Now();
    bot_->Tick(session_->world(), kStep);
    botSeconds += Now() - t0;
    session_->Step(kStep);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) Frame();
  }

  World& world() { return session_->world(); }
  const app::Bot& bot() const { return *bot_; }
  const std::filesystem::path& dir() const { return dir_; }
  int ActiveTables() {
    Level* l = Level::CurrentLevel.Get();
    return l ? l->GetNumActiveTables() : 0;
  }
  PhysicsWorld& physics() { return world().GetSystem<PhysicsWorld>(); }
  NavMesh& nav() { return world().GetSystem<NavMesh>(); }
  std::string SceneName() { return world().SceneName(world().activeScene()); }
  std::string LevelName() {
    LevelManager* m = LevelManager::Instance.Get();
    Level* l = m ? m->currLevel.Get() : nullptr;
    return l ? l->gameObject().name : std::string();
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<app::Session> session_;
  std::unique_ptr<app::Bot> bot_;
};

struct FrameFigures {
  double framePerFrame = 0;  // seconds, wall
  double cpuPerFrame = 0;    // seconds, this thread's CPU
  double rawPerFrame = 0;    // Bullet + crowd, wall
  double botPerFrame = 0;    // the bot's look and push, wall
};

// The game's own frame (bot excluded) of each benchmark, for ratios between them.
std::map<std::string, double>& GameFrames() {
  static std::map<std::string, double> m;
  return m;
}
void NoteGameFrame(const std::string& name, const FrameFigures& f, const std::string& over = "",
                   const std::string& ratio = "") {
  GameFrames()[name] = f.framePerFrame - f.botPerFrame;
  if (over.empty()) return;
  auto base = GameFrames().find(over);
  if (base != GameFrames().end() && base->second > 0) bench::ReportRatio(ratio, GameFrames()[name] / base->second);
}

// Runs the measured frames (the benchmark's iterations) and fills the counters.
FrameFigures MeasureFrames(benchmark::State& state, GameRun& run) {
  run.physics().ResetRawStats();
  run.nav().ResetRawStats();
  int frames = 0;
  double botSeconds = 0;
  const int walksBefore = run.bot().scene().walks();
  const double start = Now(), cpuStart = CpuNow();
  for (auto _ : state) {
    run.TimedFrame(botSeconds);
    ++frames;
  }
  const double wall = Now() - start, cpu = CpuNow() - cpuStart;
  const double bullet = run.physics().rawStats().seconds(), crowd = run.nav().rawStats().seconds();
  FrameFigures f;
  f.framePerFrame = wall / frames;
  f.cpuPerFrame = cpu / frames;
  f.rawPerFrame = (bullet + crowd) / frames;
  f.botPerFrame = botSeconds / frames;
  state.counters["frame_us"] = f.framePerFrame * 1e6;
  state.counters["cpu_us"] = f.cpuPerFrame * 1e6;
  state.counters["bot_us"] = f.botPerFrame * 1e6;
  state.counters["bot_walks"] = static_cast<double>(run.bot().scene().walks() - walksBefore) / frames;  // per frame
  state.counters["raw_us"] = f.rawPerFrame * 1e6;
  state.counters["bullet_us"] = bullet / frames * 1e6;
  state.counters["crowd_us"] = crowd / frames * 1e6;
  state.counters["bodies"] = run.physics().bodyCount();
  state.counters["awake"] = run.physics().awakeBodyCount();
  state.counters["colliders"] = run.physics().colliderCount();
  state.counters["trigger_pairs"] = run.physics().triggerPairCount();
  state.counters["agents"] = static_cast<double>(run.world().FindObjectsOfType<NavMeshAgent>().size());
  state.counters["objects"] = run.world().ObjectCount();
  state.counters["tables"] = run.ActiveTables();
  return f;
}

// Starts the game on the second level and plays the warm-up; false (and the benchmark
// skipped) when it does not get into a level.
bool StartLevel(benchmark::State& state, GameRun& run) {
  Log::SetQuiet(getenv("BISTRO_BENCH_LOG") == nullptr);
  static std::string message;
  if (!run.Start(kSecondLevel, message)) {
    state.SkipWithError(message.c_str());
    return false;
  }
  run.Run(kWarmupSeconds);
  if (run.LevelName().empty()) {
    message = "no level is playing after the warm-up (scene " + run.SceneName() + ")";
    state.SkipWithError(message.c_str());
    return false;
  }
  state.SetLabel(run.LevelName());
  return true;
}

void BM_LevelFrame(benchmark::State& state) {
  GameRun run("level");
  if (!StartLevel(state, run)) return;
  const FrameFigures f = MeasureFrames(state, run);
  NoteGameFrame("level", f);
  if (f.rawPerFrame > 0) {
    bench::ReportRatio("frame_over_raw", f.framePerFrame / f.rawPerFrame);
    bench::ReportRatio("game_frame_over_raw", (f.framePerFrame - f.botPerFrame) / f.rawPerFrame);
  }
  bench::ReportFigure("level_sim", kStep / f.framePerFrame);
  bench::ReportFigure("level_sim_cpu", kStep / f.cpuPerFrame);
  bench::ReportFigure("level_sim_without_bot", kStep / (f.framePerFrame - f.botPerFrame));
}
BENCHMARK(BM_LevelFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// ---- every pile at 1000

// The template of the items a pile holds: the station's own, else a copy of what lies on it.
const GameObject* ItemTemplateFor(World& world, Stack& pile) {
  for (Cooker* c : world.FindObjectsOfType<Cooker>(true)) {
    if (c->rawStack.Get() == &pile && c->rawItemPrefab.Get()) return c->rawItemPrefab.Get();
    if (c->cookedStack.Get() == &pile && c->cookedItemPrefab.Get()) return c->cookedItemPrefab.Get();
  }
  for (DrinkMachine* d : world.FindObjectsOfType<DrinkMachine>(true))
    if (d->filledStack.Get() == &pile && d->filledItemPrefab.Get()) return d->filledItemPrefab.Get();
  for (Truck* t : world.FindObjectsOfType<Truck>(true))
    if ((t->rawStack.Get() == &pile || t->unloadedRawStack.Get() == &pile) && t->rawItemPrefab.Get())
      return t->rawItemPrefab.Get();
  StackItem* first = pile.ItemAt(0);
  return first ? &first->gameObject() : nullptr;
}

// Every pile may hold 1000 items; the station piles are filled to it. The cook's hands and
// the tables' dish piles only get the capacity (full hands would end the bot's play).
struct Filled {
  int piles = 0, items = 0;
};
Filled FillEveryPile(World& world) {
  Filled f;
  for (Stack* pile : world.FindObjectsOfType<Stack>(true)) {
    pile->maxNumItems = 1000;
    const bool carried = pile->gameObject().GetComponentInParent<Player>() != nullptr;
    const bool dishes = pile->gameObject().name == "DishPile";
    const GameObject* tpl = carried || dishes ? nullptr : ItemTemplateFor(world, *pile);
    if (!tpl) continue;
    ++f.piles;
    const Vector3 at = pile->transform().position();
    while (!pile->IsFull()) {
      GameObject* g = world.Instantiate(*tpl, at, math::kIdentity);
      StackItem* item = g ? g->GetComponent<StackItem>() : nullptr;
      if (!item || !pile->AddItem(item)) break;
      ++f.items;
    }
  }
  return f;
}

void BM_LevelFrameInfinite(benchmark::State& state) {
  GameRun run("infinite");
  if (!StartLevel(state, run)) return;
  const Filled filled = FillEveryPile(run.world());
  run.Run(2);  // the piles settle into place
  NoteGameFrame("infinite", MeasureFrames(state, run), "level", "level_sim_infinite_without_bot");
  state.counters["filled_piles"] = filled.piles;
  state.counters["filled_items"] = filled.items;
}
BENCHMARK(BM_LevelFrameInfinite)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BISTRO_RATIO("level_sim_infinite", "BM_LevelFrameInfinite", "BM_LevelFrame");

// ---- generated stress levels

// The second level as a module: its kitchen (its cookers, drink machines, truck bays and
// garbage can) and its dining room, topped up to 8 open tables. `modules` of them side by side in
// one long room make a level of 8 x modules tables, with stations in proportion and customers
// in proportion (each table seats its own). It replaces Levels/Level2 through an extra asset
// folder searched before the shipped one.
constexpr int kTablesPerModule = 8;

bool IsTable(const Json& o) {
  return o.contains("prefab") && o["prefab"].get<std::string>().rfind("Tables/", 0) == 0;
}

// Round tables on free spots of the shipped dining room until it seats `want` tables; every
// table of the module is open (a fully grown restaurant).
template <class Shift>
void AddTables(const Json& dining, int want, int m, const Shift& shift, const std::string& suffix, Json& out,
               Json& tables) {
  static const float kSpots[][2] = {{0, -7.2f}, {-6, -7.2f}, {6, -7.2f}, {-6, -11.5f}, {6, -11.5f}, {0, -4.8f}};
  std::vector<std::pair<float, float>> taken;
  int have = 0;
  for (const Json& o : dining)
    if (IsTable(o)) {
      ++have;
      taken.emplace_back(o["position"][0].get<float>(), o["position"][2].get<float>());
    }
  for (Json& o : out)
    if (IsTable(o)) o["active"] = true;
  for (const auto& spot : kSpots) {
    if (have >= want) break;
    bool free = true;
    for (const auto& [x, z] : taken) free = free && std::hypot(x - spot[0], z - spot[1]) > 3.5f;
    if (!free) continue;
    taken.emplace_back(spot[0], spot[1]);
    Json extra = {{"name", "ExtraTable" + std::to_string(have)}, {"prefab", "Tables/RoundTable"},
                  {"active", true}, {"position", {spot[0], 0, spot[1]}}};
    Json placed = shift(extra, m, suffix);
    tables.push_back("Dining/" + placed["name"].get<std::string>());
    out.push_back(placed);
    ++have;
  }
}

Json StressLevel(const Json& base, int modules) {
  constexpr float kPitch = 24.8f;  // module width: the shipped room's outer width
  const float width = kPitch * static_cast<float>(modules);
  auto shift = [&](Json o, int m, const std::string& suffix) {
    const float dx = (static_cast<float>(m) - static_cast<float>(modules - 1) / 2) * kPitch;
    if (o.contains("position")) o["position"][0] = o["position"][0].get<float>() + dx;
    else o["position"] = {dx, 0, 0};
    if (m > 0) o["name"] = o["name"].get<std::string>() + suffix;
    return o;
  };
  Json level = base;
  Json& comp = level["components"][0];
  Json tables = Json::array(), trucks = Json::array(), cans = Json::array();
  for (Json& child : level["children"]) {
    const std::string name = child["name"];
    if (name == "Floor") {
      child["components"][0]["size"][0] = width - 0.8f;
    } else if (name == "Walls") {
      for (Json& w : child["children"]) {
        const std::string wall = w["name"];
        if (wall == "WallNorth" || wall == "WallSouth") w["components"][0]["size"][0] = width;
        if (wall == "WallEast") w["position"][0] = width / 2 - 0.2f;
        if (wall == "WallWest") w["position"][0] = -width / 2 + 0.2f;
      }
    } else if (name == "Kitchen" || name == "Dining") {
      Json out = Json::array();
      for (int m = 0; m < modules; ++m) {
        const std::string suffix = "_" + std::to_string(m);
        for (const Json& part : child["children"]) {
          const std::string partName = part["name"];
          if (partName == "Cookers" || partName == "DrinkMachines") {
            if (m == 0) out.push_back(Json{{"name", partName}, {"children", Json::array()}});
            for (Json& g : out)
              if (g["name"] == partName)
                for (const Json& station : part["children"]) g["children"].push_back(shift(station, m, suffix));
            continue;
          }
          Json placed = shift(part, m, suffix);
          const std::string placedName = placed["name"];
          if (part.contains("prefab") && part["prefab"].get<std::string>().rfind("Tables/", 0) == 0)
            tables.push_back("Dining/" + placedName);
          if (part.contains("prefab") && part["prefab"] == "Stations/TruckBay")
            trucks.push_back("Kitchen/" + placedName + "/Truck");
          if (part.contains("prefab") && part["prefab"] == "Stations/GarbageCan") cans.push_back("Kitchen/" + placedName);
          out.push_back(placed);
        }
        if (name == "Dining") AddTables(child["children"], kTablesPerModule, m, shift, suffix, out, tables);
      }
      child["children"] = out;
    }
  }
  comp["tables"] = tables;
  comp["trucks"] = trucks;
  comp["garbageCans"] = cans;
  return level;
}

void Stress(benchmark::State& state, int modules) {
  const auto shipped = AssetRoots::Resolve("Levels/Level2");
  if (!shipped) {
    state.SkipWithError("Levels/Level2 is not shipped");
    return;
  }
  Json base;
  try {
    std::ifstream in(*shipped);
    base = Json::parse(in);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  GameRun run("stress" + std::to_string(modules));
  const std::filesystem::path root = run.dir() / "assets";
  std::filesystem::create_directories(root / "Levels");
  std::ofstream(root / "Levels" / "Level2.json") << StressLevel(base, modules).dump(1);
  AssetRoots::AddExtra(root.string());
  if (StartLevel(state, run)) {
    const std::string name = "stress" + std::to_string(8 * modules);
    NoteGameFrame(name, MeasureFrames(state, run), modules > 1 ? "stress8" : "", "scale_32_over_8_without_bot");
  }
  AssetRoots::ClearExtra();
}

void BM_Stress8(benchmark::State& state) { Stress(state, 1); }
void BM_Stress32(benchmark::State& state) { Stress(state, 4); }
BENCHMARK(BM_Stress8)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stress32)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BISTRO_RATIO("scale_32_over_8", "BM_Stress32", "BM_Stress8");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
