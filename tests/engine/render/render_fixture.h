// A window and renderer shared by a test suite, under SDL's off-screen driver
// unless SDL_VIDEODRIVER says otherwise; tests skip when no GL context can be
// made. Each test gets a fresh world and helpers to build and look at scenes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"

namespace bistro::testing {

// Opens `window` hidden under SDL's off-screen driver (unless SDL_VIDEODRIVER says
// otherwise); empty on success, else why there is no GL context.
inline std::string OpenTestWindow(Window& window) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions o;
  o.allowOffscreen = true;
  o.hidden = true;
  o.vsync = false;
  return window.Open(o);
}

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // tests never need a screen
    window_ = std::make_unique<Window>();
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.allowOffscreen = true;
    o.hidden = true;
    o.vsync = false;
    skipReason_ = window_->Open(o);
    if (!skipReason_.empty()) return;
    renderer_ = std::make_unique<Renderer>();
    initError_ = renderer_->Init(*window_);
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }

  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << "no GL context, even with the off-screen driver: " << skipReason_;
    ASSERT_EQ(initError_, "");
    Time::Reset();
    Random::InitState(1234);
    InputFeed::Reset();
    InputFeed::SetScreenSize(kWidth, kHeight);
    world = std::make_unique<World>();
  }
  void TearDown() override {
    world.reset();
    ui::SpriteRegistry::Global().Clear();
  }

  Renderer& renderer() { return *renderer_; }
  Window& window() { return *window_; }

  MeshRenderer* Shape(const char* name, PrimitiveMesh mesh, Vector3 position, Vector3 scale, Color color) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(position);
    g->transform().SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }
  MeshRenderer* Floor(Color color = {0.9f, 0.9f, 0.9f, 1}) {
    MeshRenderer* f = Shape("Floor", PrimitiveMesh::Box, {0, -0.25f, 0}, {20, 0.5f, 20}, color);
    f->castShadow = false;
    f->receiveShadow = true;
    return f;
  }
  // Looks down at the origin from behind and above, as the game's camera does.
  Camera* MainCamera(Vector3 position = {0, 8, -8}, Vector3 euler = {45, 0, 0}) {
    GameObject* g = world->CreateGameObject("Main Camera");
    g->tag = "MainCamera";
    g->transform().SetPosition(position);
    g->transform().SetEulerAngles(euler);
    auto* c = g->AddComponent<Camera>();
    c->fieldOfView = 40;
    return c;
  }

  ui::Canvas* ScreenCanvas() {
    GameObject* g = world->CreateGameObject("Canvas");
    g->AddComponent<ui::RectTransform>();
    return g->AddComponent<ui::Canvas>();
  }
  // A UI element anchored at the canvas's bottom-left corner: `pixels` is its
  // rectangle on a 540 x 960 screen (x, y from the bottom-left, width, height).
  GameObject* Element(const char* name, Transform& parent, const ui::Rect& pixels) {
    GameObject* g = world->CreateGameObject(name, &parent);
    auto* rt = g->AddComponent<ui::RectTransform>();
    const float unitsPerPixel = 1920.0f / kHeight;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = Vector2(pixels.x, pixels.y) * unitsPerPixel;
    rt->sizeDelta = Vector2(pixels.width, pixels.height) * unitsPerPixel;
    return g;
  }

  FrameImage Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->Step(1.0f / 30.0f);
      renderer().DrawFrame(*world);
    }
    return renderer().LastFrame();
  }

  // Pixels of `image` inside `r` (x, y from the top-left) that pass `test`.
  static int Count(const FrameImage& image, int x0, int y0, int x1, int y1, const std::function<bool(const Color&)>& test) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x)
        if (test(image.At(x, y))) ++n;
    return n;
  }
  static bool Near(const Color& a, const Color& b, float tolerance = 3 / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

  std::unique_ptr<World> world;

 private:
  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::string skipReason_;
  static inline std::string initError_;
};

}  // namespace bistro::testing
