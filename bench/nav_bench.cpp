// Navigation figures: one frame of a crowd of walking agents, a level bake, and
// what the mesh does when a table appears or disappears, against that bake.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/easing.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "ratio.h"

namespace bistro {
namespace {

// A 40 x 40 m dining room: floor, outer walls and a grid of tables (the last one
// made is the one at (14, 14)).
GameObject* DiningRoom(World& w, GameObject** lastTable = nullptr) {
  GameObject* level = w.CreateGameObject("Level");
  auto box = [&](const Vector3& at, const Vector3& size) {
    GameObject* g = w.CreateGameObject("Box", &level->transform());
    g->transform().SetPosition(at);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->navStatic = true;
    if (lastTable) *lastTable = g;
  };
  box({0, -0.5f, 0}, {40, 1, 40});
  box({0, 1, 20}, {40, 2, 0.5f});
  box({0, 1, -20}, {40, 2, 0.5f});
  box({20, 1, 0}, {0.5f, 2, 40});
  box({-20, 1, 0}, {0.5f, 2, 40});
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) box({i * 7.0f, 0.5f, j * 7.0f}, {1.5f, 1, 1.5f});
  return level;
}

void BM_Crowd60(benchmark::State& state) {
  Time::Reset();
  auto w = std::make_unique<World>();
  NavMesh& nav = w->GetSystem<NavMesh>();
  if (!nav.Bake(*DiningRoom(*w), "Bench")) {
    state.SkipWithError("bake failed");
    return;
  }
  struct Walker {
    NavMeshAgent* agent;
    Vector3 a, b;
    bool toB;
  };
  std::vector<Walker> walkers;
  // Five columns of twelve along one side, each walker bound for the point mirrored through the
  // room's centre. Walker 59 starts at x = -17 + 4 * 0.9 = -13.4, z = -17 + 11 * 3 = 16 and heads
  // for (13.4, -16), so the paths cross in the middle.
  for (int i = 0; i < 60; ++i) {
    const float z = -17.0f + (i % 12) * 3.0f;
    const float x = -17.0f + (i / 12) * 0.9f;
    GameObject* g = w->CreateGameObject("Walker");
    g->transform().SetPosition({x, 0, z});
    auto* agent = g->AddComponent<NavMeshAgent>();
    walkers.push_back({agent, {x, 0, z}, {-x, 0, -z}, true});
    agent->SetDestination(walkers.back().b);
  }
  // One untimed game second, so that the first path requests and the start from rest stay out of
  // the figure.
  for (int i = 0; i < 30; ++i) w->Step(1.0f / 30);
  for (auto _ : state) {
    // Walkers turn back within 0.5 m of their goal, which keeps the crowd moving however many
    // iterations run. The pending check comes first so that no distance is judged while a path is
    // still being worked out.
    for (Walker& k : walkers)
      if (!k.agent->pathPending() && k.agent->remainingDistance() < 0.5f) {
        k.toB = !k.toB;
        k.agent->SetDestination(k.toB ? k.b : k.a);
      }
    w->Step(1.0f / 30);
  }
  // Mean speed at the end: shows the crowd was walking, not standing.
  float speed = 0;
  for (const Walker& k : walkers) speed += math::Magnitude(k.agent->velocity());
  state.counters["agents"] = 60;
  state.counters["mean_speed"] = speed / 60;
}
BENCHMARK(BM_Crowd60)->Unit(benchmark::kMicrosecond);

void BM_BakeDiningRoom(benchmark::State& state) {
  Time::Reset();
  auto w = std::make_unique<World>();
  // Built once outside the loop: the timing covers the bake alone, repeated on the same geometry.
  GameObject* level = DiningRoom(*w);
  NavMesh& nav = w->GetSystem<NavMesh>();
  for (auto _ : state)
    if (!nav.Bake(*level, "Bench")) state.SkipWithError("bake failed");
}
BENCHMARK(BM_BakeDiningRoom)->Unit(benchmark::kMillisecond);

// One table of the same room switched off or on (alternately), and the mesh's
// frame that rebuilds the tiles it touches.
void BM_TableAppearsOrGoes(benchmark::State& state) {
  Time::Reset();
  auto w = std::make_unique<World>();
  GameObject* table = nullptr;
  GameObject* level = DiningRoom(*w, &table);
  NavMesh& nav = w->GetSystem<NavMesh>();
  if (!nav.Bake(*level, "Bench")) {
    state.SkipWithError("bake failed");
    return;
  }
  table->transform().SetPosition({0, 0.5f, 0});  // in the middle of the room, where four tiles meet
  for (auto _ : state) {
    table->SetActive(!table->activeSelf());
    nav.OnPhase(FramePhase::Tweens, *w);
  }
  state.counters["tiles_per_change"] =
      static_cast<double>(nav.tileRebuildCount()) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_TableAppearsOrGoes)->Unit(benchmark::kMillisecond);

// A whole unlock: the table shown at scale 0, half a second of its scale tween
// at 30 frames a second (each frame rebuilds its tiles), then hidden again.
void BM_TablePopsIn(benchmark::State& state) {
  Time::Reset();
  auto w = std::make_unique<World>();
  GameObject* table = nullptr;
  GameObject* level = DiningRoom(*w, &table);
  NavMesh& nav = w->GetSystem<NavMesh>();
  if (!nav.Bake(*level, "Bench")) {
    state.SkipWithError("bake failed");
    return;
  }
  table->transform().SetPosition({0, 0.5f, 0});
  table->SetActive(false);
  nav.OnPhase(FramePhase::Tweens, *w);
  Time::deltaTime = 1.0f / 30;
  const int rebuiltBefore = nav.tileRebuildCount();
  for (auto _ : state) {
    table->SetActive(true);
    for (int frame = 0; frame <= 15; ++frame) {
      table->transform().SetLocalScale(Vector3(Evaluate(Ease::OutBack, frame / 15.0f)));
      nav.OnPhase(FramePhase::Tweens, *w);
    }
    table->SetActive(false);
    nav.OnPhase(FramePhase::Tweens, *w);
  }
  state.counters["tiles_per_unlock"] = static_cast<double>(nav.tileRebuildCount() - rebuiltBefore) /
                                       static_cast<double>(std::max<int64_t>(1, state.iterations()));
  Time::Reset();
}
BENCHMARK(BM_TablePopsIn)->Unit(benchmark::kMillisecond);

BISTRO_RATIO("nav_appear_vs_bake", "BM_TableAppearsOrGoes", "BM_BakeDiningRoom");
BISTRO_RATIO("nav_pop_in_vs_bake", "BM_TablePopsIn", "BM_BakeDiningRoom");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
