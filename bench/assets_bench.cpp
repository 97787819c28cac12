// Instantiating a loaded template against building the same objects by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kObjects = 50;   // per template
constexpr int kCopies = 1000;  // per iteration

struct Slot : Component {
  BISTRO_COMPONENT(Slot)
  int numHigh = 5;
  float spacing = 0.65f;
  // Null in the root's Slot, the parent's Slot in the other 49, so the references stay within one
  // tree.
  Ref<Slot> next;
  template <class V>
  void Fields(V& v) {
    v("numHigh", numHigh);
    v("spacing", spacing);
    v("next", next);
  }
};
BISTRO_COMPONENT_IMPL(Slot)

// A root with 7 children of 7 grandchildren: 50 objects, each with a Slot pointing at its parent's.
GameObject* MakeTemplate(World& w) {
  GameObject* root = w.CreateTemplate("Station");
  Slot* rs = root->AddComponent<Slot>();
  int made = 1;
  // The kObjects limit cuts the last branch short: the root and six children with seven leaves
  // each make 1 + 6 * 8 = 49, then the seventh child is number 50 and gets no leaves.
  for (int i = 0; i < 7 && made < kObjects; ++i) {
    GameObject* c = w.CreateTemplate("Child", &root->transform());
    Slot* cs = c->AddComponent<Slot>();
    cs->next = rs;
    ++made;
    for (int j = 0; j < 7 && made < kObjects; ++j, ++made) {
      GameObject* g = w.CreateTemplate("Leaf", &c->transform());
      g->AddComponent<Slot>()->next = cs;
    }
  }
  return root;
}

// Repeats the loops of MakeTemplate with live objects; change both together, or the two benchmarks
// no longer build the same tree.
GameObject* BuildByHand(World& w) {
  GameObject* root = w.CreateGameObject("Station");
  Slot* rs = root->AddComponent<Slot>();
  int made = 1;
  for (int i = 0; i < 7 && made < kObjects; ++i) {
    GameObject* c = w.CreateGameObject("Child", &root->transform());
    Slot* cs = c->AddComponent<Slot>();
    cs->next = rs;
    ++made;
    for (int j = 0; j < 7 && made < kObjects; ++j, ++made) {
      GameObject* g = w.CreateGameObject("Leaf", &c->transform());
      g->AddComponent<Slot>()->next = cs;
    }
  }
  return root;
}

// The list holds only the roots. Emptying it keeps its capacity, so later iterations append
// without growing it again.
void Clear(World& w, std::vector<GameObject*>& made) {
  for (GameObject* g : made) w.DestroyImmediate(g);
  made.clear();
}

void BM_Instantiate(benchmark::State& state) {
  Time::Reset();
  World w;
  // Built once before the timed loop, so the timing covers the copying alone.
  GameObject* tpl = MakeTemplate(w);
  std::vector<GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kCopies; ++i) made.push_back(w.Instantiate(*tpl));
    // Destruction is left out of the timing, yet has to happen in every iteration: otherwise each
    // would leave another 1000 * 50 = 50000 objects in the world.
    state.PauseTiming();
    Clear(w, made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMillisecond);

void BM_BuildByHand(benchmark::State& state) {
  Time::Reset();
  World w;
  std::vector<GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kCopies; ++i) made.push_back(BuildByHand(w));
    state.PauseTiming();
    Clear(w, made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildByHand)->Unit(benchmark::kMillisecond);
// These strings repeat the function names registered above, so a rename has to reach them too.
BISTRO_RATIO("instantiate", "BM_Instantiate", "BM_BuildByHand");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
