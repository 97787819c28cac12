// Feedback effects on a busy restaurant: 200 floating texts ("+5", tips) alive
// at once, every one rising and growing each frame until it destroys itself,
// against the same 200 template copies moved and scaled by a plain loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/floating_text.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kTexts = 200;
constexpr float kFrame = 1.0f / 30;
constexpr int kFrames = 31;  // a 1 s text lives 30 frames and goes in the next

GameObject* MakeTemplate(World& world) {
  GameObject* root = world.CreateTemplate("FloatingText");
  auto* floating = root->AddComponent<FloatingText>();
  GameObject* canvas = world.CreateTemplate("Canvas", &root->transform());
  canvas->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
  floating->text = world.CreateTemplate("Label", &canvas->transform())->AddComponent<ui::Text>();
  return root;
}

// Spawn 200 texts and run them to their end.
void BM_FloatingTexts(benchmark::State& state) {
  World world;
  auto* effects = world.CreateGameObject("Effects")->AddComponent<EffectsManager>();
  effects->floatingTextPrefab = MakeTemplate(world);
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i)
      effects->SpawnFloatingText({static_cast<float>(i), 0, 0}, 2, 1, {1, 1, 1}, "+5", Color{});
    world.RunFrames(kFrames, kFrame);
    benchmark::DoNotOptimize(world.ObjectCount());
  }
}
BENCHMARK(BM_FloatingTexts);

// The same copies, text, rise and curve, driven by one loop over the objects.
void BM_PlainCopiesLoop(benchmark::State& state) {
  World world;
  GameObject* prefab = MakeTemplate(world);
  const AnimationCurve curve = prefab->GetComponent<FloatingText>()->scaleCurve;
  std::vector<GameObject*> copies;
  for (auto _ : state) {
    copies.clear();
    for (int i = 0; i < kTexts; ++i) {
      GameObject* c = world.Instantiate(*prefab, {static_cast<float>(i), 0, 0}, math::kIdentity);
      c->GetComponentInChildren<ui::Text>(true)->text = "+5";
      copies.push_back(c);
    }
    for (int f = 0; f < kFrames; ++f) {
      float t = static_cast<float>(f) * kFrame;
      for (GameObject* c : copies) {
        if (f == kFrames - 1) {
          world.Destroy(c);
          continue;
        }
        Vector3 p = c->transform().position();
        c->transform().SetPosition({p.x, t * 2, p.z});
        c->transform().SetLocalScale(Vector3(curve.Evaluate(t)));
      }
      world.Step(kFrame);
    }
    benchmark::DoNotOptimize(world.ObjectCount());
  }
}
BENCHMARK(BM_PlainCopiesLoop);

BISTRO_RATIO("floating_texts_200", "BM_FloatingTexts", "BM_PlainCopiesLoop");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
