// The renderer's frame under SDL's off-screen driver (Mesa's software GL on a
// machine without a GPU): 2,000 lit primitives with blob shadows and a screen
// of UI, against the frame's fixed cost (the same frame with nothing in view).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_collect.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr int kPrimitives = 2000;

struct Gl {
  Window window;
  Renderer renderer;
  std::string error;
  int samples = 0;
};

// One window for the whole run; the renderer is made again when the sample count changes.
Gl& SharedGl(int samples) {
  static std::unique_ptr<Gl> gl = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto g = std::make_unique<Gl>();
    WindowOptions o;
    o.allowOffscreen = true;
    o.hidden = true;
    o.vsync = false;
    g->error = g->window.Open(o);
    return g;
  }();
  if (gl->window.isOpen() && gl->samples != samples) {
    RendererOptions options;
    options.msaaSamples = samples;
    gl->error = gl->renderer.Init(gl->window, options);
    gl->samples = samples;
  }
  return *gl;
}

void AddCamera(World& world) {
  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 32, -16});
  cam->transform().SetEulerAngles({65, 0, 0});
  cam->AddComponent<Camera>()->fieldOfView = 50;
}

// A crowd of every shape on a tiled floor, 40 across and 50 deep, all in view.
void AddPrimitives(World& world) {
  GameObject* floor = world.CreateGameObject("Floor");
  floor->transform().SetPosition({0, -0.25f, 0});
  floor->transform().SetLocalScale({20, 0.5f, 24});
  auto* f = floor->AddComponent<MeshRenderer>();
  f->material = "FloorTiles";
  f->castShadow = false;
  f->receiveShadow = true;
  const PrimitiveMesh shapes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                  PrimitiveMesh::Capsule, PrimitiveMesh::Cone};
  const char* materials[] = {"PlasticRed", "PlasticBlue", "Wood", "PlasticYellow", "Skin", "Metal"};
  for (int i = 0; i < kPrimitives - 1; ++i) {
    GameObject* g = world.CreateGameObject("Thing");
    g->transform().SetPosition({-8.775f + (i % 40) * 0.45f, 0.2f, -11.025f + (i / 40) * 0.45f});
    g->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = shapes[i % 5];
    r->material = materials[i % 6];
  }
}

void AddUi(World& world) {
  GameObject* c = world.CreateGameObject("Canvas");
  c->AddComponent<ui::RectTransform>();
  c->AddComponent<ui::Canvas>();
  for (int i = 0; i < 20; ++i) {
    GameObject* g = world.CreateGameObject("Label", &c->transform());
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = {0, -800.0f + i * 80};
    rt->sizeDelta = {900, 70};
    auto* t = g->AddComponent<ui::Text>();
    t->text = "订单 " + std::to_string(i) + "：汉堡 x2";
    t->fontSize = 44;
  }
}

// `samples`: per pixel (4 is what the game uses, 1 turns multisampling off).
void RunFrames(benchmark::State& state, World& world, int samples) {
  Gl& gl = SharedGl(samples);
  gl.renderer.DrawFrame(world);  // the first frame builds the glyph atlas
  gl.renderer.Finish();
  for (auto _ : state) {
    gl.renderer.DrawFrame(world);
    gl.renderer.Finish();
  }
  state.counters["drawCalls"] = gl.renderer.stats().drawCalls;
  state.counters["drawn"] = gl.renderer.stats().drawn;
}

void Frame2000Primitives(benchmark::State& state, int samples) {
  Gl& gl = SharedGl(samples);
  if (!gl.error.empty()) return state.SkipWithError(("no GL context: " + gl.error).c_str());
  Time::Reset();
  World world;
  AddCamera(world);
  AddPrimitives(world);
  AddUi(world);
  RunFrames(state, world, samples);
}

// The reference: the same frame (camera, clear, UI, copy to the window) with nothing to draw.
void EmptyFrame(benchmark::State& state, int samples) {
  Gl& gl = SharedGl(samples);
  if (!gl.error.empty()) return state.SkipWithError(("no GL context: " + gl.error).c_str());
  Time::Reset();
  World world;
  AddCamera(world);
  AddUi(world);
  RunFrames(state, world, samples);
}

void BM_Frame2000Primitives(benchmark::State& state) { Frame2000Primitives(state, 4); }
void BM_EmptyFrame(benchmark::State& state) { EmptyFrame(state, 4); }
void BM_Frame2000PrimitivesNoMultisampling(benchmark::State& state) { Frame2000Primitives(state, 1); }
void BM_EmptyFrameNoMultisampling(benchmark::State& state) { EmptyFrame(state, 1); }
BENCHMARK(BM_Frame2000Primitives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000PrimitivesNoMultisampling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrameNoMultisampling)->Unit(benchmark::kMillisecond);

// The CPU part alone: finding, culling and packing the 2,000 instances and their shadows.
void BM_Collect2000Primitives(benchmark::State& state) {
  Time::Reset();
  World world;
  AddCamera(world);
  AddPrimitives(world);
  MaterialLibrary materials;
  std::vector<std::string> errors;
  materials.LoadFile(AssetRoots::Resolve("data/materials").value_or(""), errors);
  render::SceneCollector collector(materials);
  render::SceneDrawList list;
  Camera* cam = Camera::Main(world);
  for (auto _ : state) {
    collector.Collect(world, *cam, render::MakeSceneView(*cam, 540, 960), DefaultLight(), list);
    benchmark::DoNotOptimize(list.drawn);
  }
}
BENCHMARK(BM_Collect2000Primitives)->Unit(benchmark::kMillisecond);

BISTRO_RATIO("render_frame_2000_vs_empty", "BM_Frame2000Primitives", "BM_EmptyFrame");
BISTRO_RATIO("render_frame_2000_vs_empty_no_msaa", "BM_Frame2000PrimitivesNoMultisampling", "BM_EmptyFrameNoMultisampling");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
