// Piles at size: a change to a resting pile of 1000 items against the same change to a
// pile of 10, and filling a pile of 1000 in one frame against filling one of 100.
//
//   BM_PileTopChangeN   a resting pile of N items; per iteration one item put on top and
//                        taken off again (as a station feeds and a carrier takes) within a
//                        frame: only the top's slot moves, so the pile's size should not count
//                        (ratio pile_top_change_1000_over_10, about 1; frames are left out,
//                        as the world's own frame grows with its objects);
//   BM_PileFillN        an empty pile filled with N items in one frame, then emptied: each
//                        item's move is started once (ratio pile_fill_1000_over_100, about 10
//                        when filling is linear in the items).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr float kStep = 1.0f / 30;

struct PileScene {
  std::unique_ptr<World> world = std::make_unique<World>();
  Stack* pile = nullptr;
  std::vector<StackItem*> items;

  explicit PileScene(int capacity, int items_) {
    Time::Reset();
    GameObject* g = world->CreateGameObject("Pile");
    GameObject* base = world->CreateGameObject("Base", &g->transform());
    pile = g->AddComponent<Stack>();
    pile->stackBase = &base->transform();
    pile->numCols = 4;
    pile->numRows = 4;
    pile->numHigh = capacity / 16 + 1;
    pile->Awake();
    for (int i = 0; i < items_; ++i) items.push_back(world->CreateGameObject("Item")->AddComponent<StackItem>());
    world->Step(kStep);  // everything starts
  }
  void Settle() {
    for (int f = 0; f < 6; ++f) world->Step(kStep);  // past the move time: every item rests
  }
};

void PileTopChange(benchmark::State& state, int n) {
  PileScene s(n + 1, n + 1);
  for (int i = 0; i < n; ++i) s.pile->AddItem(s.items[static_cast<size_t>(i)]);
  s.Settle();
  StackItem* top = s.items.back();
  for (auto _ : state) {
    s.pile->AddItem(top);
    s.pile->RemoveItem(top);
  }
  state.counters["items"] = s.pile->Count();
}
void BM_PileTopChange10(benchmark::State& state) { PileTopChange(state, 10); }
void BM_PileTopChange1000(benchmark::State& state) { PileTopChange(state, 1000); }
BENCHMARK(BM_PileTopChange10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PileTopChange1000)->Unit(benchmark::kMicrosecond);
BISTRO_RATIO("pile_top_change_1000_over_10", "BM_PileTopChange1000", "BM_PileTopChange10");

void PileFill(benchmark::State& state, int n) {
  PileScene s(n, n);
  for (auto _ : state) {
    for (StackItem* item : s.items) s.pile->AddItem(item);
    s.world->Step(kStep);
    while (s.pile->RemoveTopItem()) {
    }
  }
  state.counters["items"] = n;
}
void BM_PileFill100(benchmark::State& state) { PileFill(state, 100); }
void BM_PileFill1000(benchmark::State& state) { PileFill(state, 1000); }
BENCHMARK(BM_PileFill100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PileFill1000)->Unit(benchmark::kMicrosecond);
BISTRO_RATIO("pile_fill_1000_over_100", "BM_PileFill1000", "BM_PileFill100");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
