// The real game, headless, with the bot playing a shipped level: how much of a
// frame is the raw library work, and how fast the game runs.
//
//   BM_LevelFrame          the second shipped level (saved level number 1), from a fresh
//                          save, fully grown (every pad bought: GrowFully), after a
//                          warm-up; per iteration one whole 1/30 s frame
//                          (the bot's look and push, then Session::Step).
//     ratio frame_over_raw     the game's frame (the bot's part left out) over the raw frame of
//                              the same world: after each game frame a hand-built copy of its
//                              Bullet world and crowd (raw_mirror.h: the same bodies, trigger
//                              volumes tested as yes-or-no overlaps, the same agents with the
//                              same parameters and targets) is brought up to date (not timed)
//                              and stepped as the game's was (timed), frame by frame in the
//                              same loop: our own overhead over the cheapest library calls;
//     ratio frame_over_its_library_time  the whole frame over the Bullet and crowd time inside
//                              it (the engine's RawWorkStats of the same frames);
//     figure level_sim         game seconds simulated per wall second (one thread);
//   the same figures "_without_bot" leave out the bot's part of the frame (the player's
//   side: looking at the restaurant and pushing the stick), timed apart.
//   BM_LevelFrameInfinite  the same, with every pile's capacity at 1000 and every pile that
//                          has a kind of item filled to it (ratio level_sim_infinite, to
//                          BM_LevelFrame's whole frame; _without_bot the game's own, _cpu
//                          the thread's CPU time).
//   BM_Stress8 / 32        a generated level: the second level's kitchen and dining room
//                          with 8 or 32 tables and stations and customers in proportion
//                          (ratio scale_32_over_8, and its _without_bot and _cpu).
//
// Each run starts the game in a temporary data folder (removed afterwards) with a fixed
// seed. Counters: frame and raw times per frame, Bullet and crowd apart (inside the game's
// frame, and the raw copy's: raw_frame_us, raw_bullet_us, raw_crowd_us), bodies awake,
// agents, objects, coins, tables. Every benchmark steps the raw copy between its frames, so
// the game's frames of all of them are timed alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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
#include "engine/core/time.h"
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
#include "game_run.h"
#include "raw_mirror.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr float kStep = app::Session::kHeadlessStep;
constexpr int kSecondLevel = 1;  // level numbers count from 0
constexpr float kWarmupSeconds = 90;
constexpr int kFrames = 900;  // 30 game seconds measured

double Now() { return bench::WallNow(); }

double CpuNow() { return bench::ThreadCpuNow(); }

using bench::GameRun;

struct FrameFigures {
  double framePerFrame = 0;  // seconds, wall
  double cpuPerFrame = 0;    // seconds, this thread's CPU
  double rawPerFrame = 0;    // Bullet + crowd, wall
  double botPerFrame = 0;    // the bot's look and push, wall
  double rawCopyPerFrame = 0;  // the hand-built copy's frame, wall
};

// The frames of each benchmark, for ratios between them: the whole frame (the bot's part
// included), the game's own (excluded), and the thread's CPU time of the whole frame (less
// moved by other programs on a busy machine). Only the game's frames count: the raw copy
// stepped between them is not part of either side.
struct NotedFrame {
  double whole = 0, game = 0, cpu = 0;
};
std::map<std::string, NotedFrame>& GameFrames() {
  static std::map<std::string, NotedFrame> m;
  return m;
}
void NoteGameFrame(const std::string& name, const FrameFigures& f, const std::string& over = "",
                   const std::string& ratio = "") {
  const NotedFrame mine{f.framePerFrame, f.framePerFrame - f.botPerFrame, f.cpuPerFrame};
  GameFrames()[name] = mine;
  if (over.empty()) return;
  auto base = GameFrames().find(over);
  if (base == GameFrames().end() || !(base->second.whole > 0) || !(base->second.game > 0)) return;
  bench::ReportRatio(ratio, mine.whole / base->second.whole);
  bench::ReportRatio(ratio + "_without_bot", mine.game / base->second.game);
  if (base->second.cpu > 0) bench::ReportRatio(ratio + "_cpu", mine.cpu / base->second.cpu);
}

// Runs the measured frames (the benchmark's iterations) and fills the counters.
FrameFigures MeasureFrames(benchmark::State& state, GameRun& run) {
  run.physics().ResetRawStats();
  run.nav().ResetRawStats();
  int frames = 0;
  double botSeconds = 0;
  const int walksBefore = run.bot().scene().walks();
  bench::RawMirror raw;
  raw.Sync(run.physics(), run.nav());
  double wall = 0, cpu = 0, rawWall = 0;
  for (auto _ : state) {
    const int64_t stepsBefore = run.physics().rawStats().calls;
    const double t0 = Now(), c0 = CpuNow();
    run.TimedFrame(botSeconds);
    const double c1 = CpuNow(), t1 = Now();
    wall += t1 - t0;
    cpu += c1 - c0;
    raw.Sync(run.physics(), run.nav());
    const double t2 = Now();
    raw.Frame(static_cast<int>(run.physics().rawStats().calls - stepsBefore), Time::fixedDeltaTime, kStep);
    rawWall += Now() - t2;
    ++frames;
  }
  const double bullet = run.physics().rawStats().seconds(), crowd = run.nav().rawStats().seconds();
  FrameFigures f;
  f.framePerFrame = wall / frames;
  f.cpuPerFrame = cpu / frames;
  f.rawPerFrame = (bullet + crowd) / frames;
  f.botPerFrame = botSeconds / frames;
  f.rawCopyPerFrame = rawWall / frames;
  state.counters["raw_frame_us"] = f.rawCopyPerFrame * 1e6;
  state.counters["raw_bullet_us"] = raw.bulletTime().seconds() / frames * 1e6;
  state.counters["raw_crowd_us"] = raw.crowdTime().seconds() / frames * 1e6;
  state.counters["raw_objects"] = raw.objectCount();
  state.counters["raw_skipped"] = raw.skippedCount();
  state.counters["raw_agents"] = raw.agentCount();
  state.counters["raw_awake"] = raw.awakeBodies();
  state.counters["raw_trigger_pairs"] = raw.triggerPairs();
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

// Starts the game on the second level, buys every pad and plays the warm-up; false (and
// the benchmark skipped) when it does not get into a level.
bool StartLevel(benchmark::State& state, GameRun& run) {
  Log::SetQuiet(getenv("BISTRO_BENCH_LOG") == nullptr);
  static std::string message;
  bench::Bought bought;
  if (!bench::StartGrown(run, kSecondLevel, kWarmupSeconds, bought, message)) {
    state.SkipWithError(message.c_str());
    return false;
  }
  state.counters["bought_unlocks"] = bought.unlocks;
  state.counters["bought_upgrades"] = bought.upgrades;
  state.SetLabel(run.LevelName());
  return true;
}

void BM_LevelFrame(benchmark::State& state) {
  GameRun run("level");
  if (!StartLevel(state, run)) return;
  const FrameFigures f = MeasureFrames(state, run);
  NoteGameFrame("level", f);
  if (f.rawCopyPerFrame > 0) {
    bench::ReportRatio("frame_over_raw", (f.framePerFrame - f.botPerFrame) / f.rawCopyPerFrame);
    bench::ReportRatio("frame_with_bot_over_raw", f.framePerFrame / f.rawCopyPerFrame);
  }
  if (f.rawPerFrame > 0) bench::ReportRatio("frame_over_its_library_time", f.framePerFrame / f.rawPerFrame);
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
  for (Stack* pile : world.FindObjectsOfType<Stack>()) {  // the piles in play: not those of forms not shown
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
  NoteGameFrame("infinite", MeasureFrames(state, run), "level", "level_sim_infinite");
  state.counters["filled_piles"] = filled.piles;
  state.counters["filled_items"] = filled.items;
}
BENCHMARK(BM_LevelFrameInfinite)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// ---- generated stress levels

// The second level as a module: its kitchen (its cookers, drink machines, truck bays, staff
// and garbage can) and its dining room, topped up to 8 tables. `modules` of them side by side
// in one long room make a level of 8 x modules tables, with stations and customers in
// proportion (each table seats its own). Every part of a module's kitchen and dining room is
// copied with "_<module>" after its name, and every reference into a part is turned to the
// copy of the same module; the level's lists and the row of unlocks list every module's. The
// level replaces Levels/Level2 through an extra asset folder searched before the shipped one,
// and is then bought out like the shipped one (GrowFully).
constexpr int kTablesPerModule = 8;
constexpr float kPitch = 24.8f;  // module width: the shipped room's outer width

bool IsTable(const Json& o) {
  return o.contains("prefab") && o["prefab"].get<std::string>().rfind("Tables/", 0) == 0;
}

// Where the tables of a dining room stand (x, z), nested ones included.
void TableSpots(const Json& o, float x, float z, std::vector<std::pair<float, float>>& out) {
  if (o.contains("position")) {
    x += o["position"][0].get<float>();
    z += o["position"][2].get<float>();
  }
  if (IsTable(o)) out.emplace_back(x, z);
  if (o.contains("children"))
    for (const Json& c : o["children"]) TableSpots(c, x, z, out);
}

// The pads of a module: their names make saved keys (their own and their stations'), so each
// module's copy gets its own.
bool IsPad(const Json& o) {
  return o.contains("prefab") && (o["prefab"] == "Economy/UnlockArea" || o["prefab"] == "Economy/UpgradePad");
}
void PadNames(const Json& o, std::set<std::string>& out) {
  if (IsPad(o)) out.insert(o["name"].get<std::string>());
  if (o.contains("children"))
    for (const Json& c : o["children"]) PadNames(c, out);
}
void RenamePads(Json& o, const std::string& suffix) {
  if (IsPad(o)) o["name"] = o["name"].get<std::string>() + suffix;
  if (o.contains("children"))
    for (Json& c : o["children"]) RenamePads(c, suffix);
}

// Turns every reference "Kitchen/<part>..." or "Dining/<part>..." in `o` (strings in
// component fields) to the copy of <part> with `suffix`, pads on the way included.
void Retarget(Json& o, const std::vector<std::string>& parts, const std::set<std::string>& pads,
              const std::string& suffix) {
  if (o.is_string()) {
    const std::string v = o.get<std::string>();
    for (const char* room : {"Kitchen/", "Dining/"})
      for (const std::string& part : parts) {
        const std::string head = room + part;
        if (v != head && v.rfind(head + "/", 0) != 0) continue;
        std::string out = head + suffix, rest = v.substr(head.size());
        size_t at = 0;
        while (at < rest.size()) {  // rest is "/a/b...": each segment that names a pad gets the suffix
          const size_t next = rest.find('/', at + 1);
          const std::string seg = rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
          out += "/" + seg + (pads.count(seg) ? suffix : "");
          at = next == std::string::npos ? rest.size() : next;
        }
        o = out;
        return;
      }
  } else if (o.is_array() || o.is_object()) {
    for (Json& v : o) Retarget(v, parts, pads, suffix);
  }
}

Json StressLevel(const Json& base, int modules) {
  const float width = kPitch * static_cast<float>(modules);
  Json level = base;
  std::vector<std::string> parts;
  std::set<std::string> pads;
  for (const Json& child : base["children"])
    if (child["name"] == "Kitchen" || child["name"] == "Dining")
      for (const Json& part : child["children"]) {
        parts.push_back(part["name"]);
        PadNames(part, pads);
      }
  // The module-0 references of the level's lists and of the row of unlocks, for each module.
  auto everyModule = [&](const Json& list) {
    Json out = Json::array();
    for (int m = 0; m < modules; ++m) {
      Json copy = list;
      Retarget(copy, parts, pads, "_" + std::to_string(m));
      for (const Json& v : copy) out.push_back(v);
    }
    return out;
  };
  Json& comp = level["components"][0];
  for (const char* list : {"tables", "trucks", "garbageCans", "cookerParents", "drinkMachinesParents"})
    if (comp.contains(list)) comp[list] = everyModule(comp[list]);
  for (Json& child : level["children"]) {
    const std::string name = child["name"];
    if (child.contains("components"))
      for (Json& c : child["components"])
        if (c["type"] == "UpgradeGroup") c["upgradeGOs"] = everyModule(c["upgradeGOs"]);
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
      std::vector<std::pair<float, float>> taken;
      if (name == "Dining") TableSpots(child, 0, 0, taken);
      // Round tables on free spots of the shipped dining room until it seats 8.
      static const float kSpots[][2] = {{0, -7.2f}, {-6, -7.2f}, {6, -7.2f}, {-6, -11.5f}, {6, -11.5f}, {0, -4.8f},
                                        {-3, -9.4f}, {3, -9.4f}};
      Json extras = Json::array();
      for (const auto& spot : kSpots) {
        if (name != "Dining" || static_cast<int>(taken.size()) >= kTablesPerModule) break;
        bool free = true;
        for (const auto& [x, z] : taken) free = free && std::hypot(x - spot[0], z - spot[1]) > 3.5f;
        if (!free) continue;
        taken.emplace_back(spot[0], spot[1]);
        extras.push_back({{"name", "ExtraTable" + std::to_string(taken.size())}, {"prefab", "Tables/RoundTable"},
                          {"position", {spot[0], 0, spot[1]}}});
      }
      Json own = child["children"];
      for (const Json& e : extras) {
        own.push_back(e);
        parts.push_back(e["name"]);
      }
      Json out = Json::array();
      for (int m = 0; m < modules; ++m) {
        const std::string suffix = "_" + std::to_string(m);
        const float dx = (static_cast<float>(m) - static_cast<float>(modules - 1) / 2) * kPitch;
        for (Json part : own) {
          Retarget(part, parts, pads, suffix);
          RenamePads(part, suffix);
          if (part.contains("position"))
            part["position"][0] = part["position"][0].get<float>() + dx;
          else
            part["position"] = {dx, 0, 0};
          const std::string placed = part["name"].get<std::string>() + suffix;
          part["name"] = placed;
          if (IsTable(part)) comp["tables"].push_back(name + "/" + placed);
          out.push_back(part);
        }
      }
      child["children"] = out;
    }
  }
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
    NoteGameFrame(name, MeasureFrames(state, run), modules > 1 ? "stress8" : "", "scale_32_over_8");
  }
  AssetRoots::ClearExtra();
}

void BM_Stress8(benchmark::State& state) { Stress(state, 1); }
void BM_Stress32(benchmark::State& state) { Stress(state, 4); }
BENCHMARK(BM_Stress8)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stress32)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
