// One frame of 10,000 running position tweens, against the loop a programmer
// would write by hand for the same moves: eased progress, lerp, SetPosition.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "ratio.h"

namespace bistro {
namespace {

// Both benchmarks move 10,000 coins from the same starts to the same ends with the same easing,
// one through the tween manager and one through a plain array of moves. World building and tween
// creation stay outside the timed loops. BISTRO_RATIO pairs the two by name, so renaming a
// benchmark function means changing its string too.
constexpr int kTweens = 10000;
constexpr float kDuration = 1e6f;  // long enough never to finish while measured
constexpr float kFrame = 1e-3f;

std::vector<Transform*> MakeCoins(World& world) {
  std::vector<Transform*> out;
  out.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = world.CreateGameObject("Coin");
    go->transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    out.push_back(&go->transform());
  }
  return out;
}

// Coin 250 starts at (50, 0, 2) and ends at (50, 3, 7), so both y and z change.
Vector3 EndOf(int i) { return {static_cast<float>(i % 100), 3, static_cast<float>(i / 100) + 5}; }

void BM_TweenManagerUpdate(benchmark::State& state) {
  Time::Reset();
  World world;
  auto& manager = world.GetSystem<tween::TweenManager>();
  std::vector<Transform*> coins = MakeCoins(world);
  for (int i = 0; i < kTweens; ++i) tween::Move(*coins[i], EndOf(i), kDuration).SetEase(Ease::OutQuad);
  manager.Update(0, 0);  // every tween has started
  for (auto _ : state) {
    manager.Update(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(coins[kTweens / 2]->position());
}
BENCHMARK(BM_TweenManagerUpdate);

void BM_HandWrittenEaseLoop(benchmark::State& state) {
  Time::Reset();
  World world;
  std::vector<Transform*> coins = MakeCoins(world);
  struct Move {
    Transform* transform;
    Vector3 from, to;
    // A double, because a float total would stop growing at 32768: there the gap between
    // neighbouring floats is about 0.0039, and adding 0.001 rounds back to the same number.
    double elapsed;
    float duration;
  };
  std::vector<Move> moves;
  moves.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) moves.push_back({coins[i], coins[i]->position(), EndOf(i), 0, kDuration});
  for (auto _ : state) {
    for (Move& m : moves) {
      m.elapsed += kFrame;
      const float e = Evaluate(Ease::OutQuad, static_cast<float>(m.elapsed / m.duration));
      m.transform->SetPosition(glm::mix(m.from, m.to, e));
    }
    // Makes the compiler treat the written positions as observed, so the stores stay in the loop.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(coins[kTweens / 2]->position());
}
BENCHMARK(BM_HandWrittenEaseLoop);

BISTRO_RATIO("tweens", "BM_TweenManagerUpdate", "BM_HandWrittenEaseLoop");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
