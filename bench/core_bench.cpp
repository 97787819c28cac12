// Engine core against the plain loops it wraps.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kCount = 10'000;

struct Spinner : Component {
  BISTRO_COMPONENT(Spinner)
  template <class V>
  void Fields(V&) {}
  float angle = 0;
  void Update() override { angle += 1.0f; }
  void Tick() { angle += 1.0f; }
};
BISTRO_COMPONENT_IMPL(Spinner)

// The reference: the same objects, their Update called through a plain loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Time::Reset();
  World world;
  std::vector<Component*> comps;
  for (int i = 0; i < kCount; ++i) comps.push_back(world.CreateGameObject("S")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (Component* c : comps) c->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

// Ours: the world's Update pass over the same 10,000 started components.
void BM_UpdateDispatch(benchmark::State& state) {
  Time::Reset();
  World world;
  for (int i = 0; i < kCount; ++i) world.CreateGameObject("S")->AddComponent<Spinner>();
  world.Step(0);  // Start everything
  for (auto _ : state) {
    world.RunUpdatePass();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateDispatch);
BISTRO_RATIO("update_dispatch", "BM_UpdateDispatch", "BM_PlainVirtualLoop");

// 10,000 delayed calls pending, none due: the cost of one frame's invoke step.
void BM_InvokesPending(benchmark::State& state) {
  Time::Reset();
  World world;
  for (int i = 0; i < kCount; ++i) {
    auto* s = world.CreateGameObject("S")->AddComponent<Spinner>();
    s->Invoke("Tick", 1000.0f + i * 0.01f, &Spinner::Tick);
  }
  for (auto _ : state) {
    world.invokes().Tick(Time::timeAsDouble);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InvokesPending);

// 10,000 delayed calls that all fall due in one frame, then are scheduled again.
void BM_InvokesDue(benchmark::State& state) {
  Time::Reset();
  World world;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < kCount; ++i) spinners.push_back(world.CreateGameObject("S")->AddComponent<Spinner>());
  double now = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Spinner* s : spinners) s->Invoke("Tick", 0, &Spinner::Tick);
    now += 1;
    state.ResumeTiming();
    world.invokes().Tick(Time::timeAsDouble + now);
  }
}
BENCHMARK(BM_InvokesDue);

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
