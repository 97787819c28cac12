// The walker's cost per physics step against the plainest way to walk a body.
//
// walkers: 100 capsule characters on one floor, each steered in a slow
// circle, inside a ring of walls. Per iteration: one frame of one physics step.
//   ours:      WalkerController on every character (the ground ray, the
//              gravity hold, the clamped input, the land check);
//   reference: a component that only sets each body's velocity from the same
//              input (floor friction and all).
// Both include the Bullet step itself, which dominates: the ratio shows what
// the walker adds to a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/motion/character_input.h"
#include "engine/motion/walker_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kCharacters = 100;
constexpr float kStep = 0.02f;

// Steers in a circle, a different phase per character.
class CircleInput : public Component, public ICharacterInput {
  BISTRO_COMPONENT(CircleInput)
 public:
  float phase = 0;
  template <class V>
  void Fields(V&) {}
  float GetHorizontalMovementInput() const override { return std::cos(Time::time * 0.7f + phase); }
  float GetVerticalMovementInput() const override { return std::sin(Time::time * 0.7f + phase); }
  bool IsJumpKeyPressed() const override { return false; }
};
BISTRO_COMPONENT_IMPL(CircleInput)

class RawVelocity : public Component {
  BISTRO_COMPONENT(RawVelocity)
 public:
  template <class V>
  void Fields(V&) {}
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    auto* in = GetComponent<CircleInput>();
    const Vector3 v = rb->velocity();
    rb->SetVelocity({in->GetHorizontalMovementInput() * 5, v.y, in->GetVerticalMovementInput() * 5});
  }
};
BISTRO_COMPONENT_IMPL(RawVelocity)

void Box(World& world, const Vector3& at, const Vector3& size) {
  GameObject* g = world.CreateGameObject("Box");
  g->transform().SetPosition(at);
  g->AddComponent<BoxCollider>()->size = size;
}

std::unique_ptr<World> Scene(bool walkers) {
  Time::Reset();
  auto world = std::make_unique<World>();
  Box(*world, {0, -0.5f, 0}, {80, 1, 80});
  for (int side = -1; side <= 1; side += 2) {
    Box(*world, {side * 30.0f, 1, 0}, {1, 2, 60});
    Box(*world, {0, 1, side * 30.0f}, {60, 2, 1});
  }
  for (int i = 0; i < kCharacters; ++i) {
    GameObject* g = world->CreateGameObject("Cook");
    g->transform().SetPosition({static_cast<float>(i % 10) * 4 - 18, 0, static_cast<float>(i / 10) * 4 - 18});
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->center = {0, 1, 0};
    g->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    g->AddComponent<CircleInput>()->phase = static_cast<float>(i);
    if (walkers)
      g->AddComponent<WalkerController>();
    else
      g->AddComponent<RawVelocity>();
  }
  for (int i = 0; i < 50; ++i) world->Step(kStep);  // settled and walking
  return world;
}

void BM_Walkers(benchmark::State& state) {
  auto world = Scene(true);
  for (auto _ : state) world->Step(kStep);
}
BENCHMARK(BM_Walkers);

void BM_RawVelocityBodies(benchmark::State& state) {
  auto world = Scene(false);
  for (auto _ : state) world->Step(kStep);
}
BENCHMARK(BM_RawVelocityBodies);

BISTRO_RATIO("motion_walkers", "BM_Walkers", "BM_RawVelocityBodies");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
