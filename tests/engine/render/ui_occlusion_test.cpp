// A world canvas lying on the floor (a pad's price display) is drawn under
// whoever stands on it when it asks to be hidden behind the scene, and over
// everything when it does not (a bubble above a head).
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace bistro::testing {
namespace {

class UiOcclusionTest : public RenderFixture {
 protected:
  // A 3 m magenta square flat on the floor, centred on the origin.
  ui::Canvas* FloorCanvas() {
    GameObject* g = world->CreateGameObject("PadDisplay");
    g->transform().SetPosition({0, 0.05f, 0});
    g->transform().SetEulerAngles({90, 0, 0});
    g->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    g->AddComponent<ui::RectTransform>()->sizeDelta = {300, 300};
    auto* canvas = g->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    GameObject* disc = world->CreateGameObject("Disc", &g->transform());
    auto* rt = disc->AddComponent<ui::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    disc->AddComponent<ui::Image>()->color = {1, 0, 1, 0.8f};
    return canvas;
  }
  static Color At(const FrameImage& f, const Camera& cam, const Vector3& world) {
    const Vector3 s = cam.WorldToScreenPoint(world, {kWidth, kHeight});
    return f.At(static_cast<int>(s.x), kHeight - static_cast<int>(s.y));
  }
  static bool Red(const Color& c) { return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f; }
  static bool Magenta(const Color& c) { return c.r > 0.6f && c.b > 0.6f && c.g < 0.4f; }
};

TEST_F(UiOcclusionTest, AFloorDisplayIsDrawnUnderTheCharacterStandingOnItOnlyWhenItAsks) {
  Floor({0.5f, 0.5f, 0.5f, 1});
  Camera* cam = MainCamera();
  Shape("Cook", PrimitiveMesh::Box, {0, 0.9f, 0}, {0.6f, 1.8f, 0.6f}, {0.9f, 0.1f, 0.1f, 1});
  ui::Canvas* canvas = FloorCanvas();
  const Vector3 body{0, 1.0f, 0}, feet{0, 0.3f, -0.31f}, openDisc{1.1f, 0.05f, -1.1f};

  struct Case {
    bool occluded;
    bool bodyShows;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    canvas->occludedByScene = c.occluded;
    const FrameImage frame = Draw();
    EXPECT_EQ(Red(At(frame, *cam, body)), c.bodyShows) << "occluded " << c.occluded;
    EXPECT_EQ(Red(At(frame, *cam, feet)), c.bodyShows) << "occluded " << c.occluded << ": the feet on the disc";
    EXPECT_TRUE(Magenta(At(frame, *cam, openDisc))) << "occluded " << c.occluded << ": the disc where nobody stands";
  }
}

TEST_F(UiOcclusionTest, AWallInFrontHidesTheDisplayWhileTheScreenUiStaysOnTop) {
  Floor({0.5f, 0.5f, 0.5f, 1});
  Camera* cam = MainCamera();
  FloorCanvas()->occludedByScene = true;
  // A low wall across the near half of the disc.
  Shape("Wall", PrimitiveMesh::Box, {0, 0.5f, -1.0f}, {4, 1, 0.2f}, {0.1f, 0.1f, 0.9f, 1});
  ui::Canvas* screen = ScreenCanvas();
  Element("Banner", screen->transform(), {0, 0, kWidth, kHeight})->AddComponent<ui::Image>()->color = {0, 1, 0, 0.5f};

  const FrameImage frame = Draw();
  const Color hidden = At(frame, *cam, {0, 0.05f, -0.7f});  // hidden behind the wall from the camera
  const Color open = At(frame, *cam, {0, 0.05f, 1.0f});
  EXPECT_LT(hidden.r, 0.3f) << "the wall, under the banner, not the disc";
  EXPECT_GT(open.r, 0.3f) << "the far half of the disc, under the banner";
  EXPECT_GT(hidden.g, 0.4f) << "the screen UI still covers everything";
}

}  // namespace
}  // namespace bistro::testing
