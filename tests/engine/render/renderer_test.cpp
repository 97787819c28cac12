/*
 * Draws small scenes with the real renderer and judges them by counting pixels of the returned
 * frame. Most tests build a scene with the fixture's helpers, call Draw, which steps the world and
 * then renders, and look for a colour in a region. Frame rows count from the top, while UI
 * rectangles and camera screen points count from the bottom, so y is flipped between them. The
 * rest check statistics, log output, screenshots, the render system and the order of shutting
 * down.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stb/stb_image.h>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text_measurer.h"
#include "render_fixture.h"

namespace bistro {
namespace {

using testing::RenderFixture;

// The window and the renderer are made once for the whole suite, while the world is new for each
// test. Renderer state can therefore outlast a test, so a running count has to be compared with a
// reading taken in the same test.
class RendererTest : public RenderFixture {};

const Color kBoxRed{0.9f, 0.1f, 0.1f, 1};
const Color kUiBlue{0.0f, 0.4f, 1.0f, 1};

// Wide limits, because lighting changes the shade: a red of 0.9 still passes at half its
// brightness.
bool Reddish(const Color& c) { return c.r > 0.45f && c.g < 0.25f && c.b < 0.25f; }

TEST_F(RendererTest, ScreenshotShowsTheBoxAtTheCentreAndTheUiRectangleInItsColourAtItsPlace) {
  Floor();
  // Centred at 0.5 with a height of 1, the box stands on the floor, whose top is at 0.
  Shape("Box", PrimitiveMesh::Box, {0, 0.5f, 0}, {1.5f, 1, 1.5f}, kBoxRed);
  MainCamera({0, 6, -6}, {40, 0, 0});
  // Aim the camera at the box so it sits at the screen centre.
  world->Find("Main Camera")->transform().LookAt({0, 0.5f, 0});
  ui::Canvas* canvas = ScreenCanvas();
  Element("Badge", canvas->transform(), {40, 60, 200, 100})->AddComponent<ui::Image>()->color = kUiBlue;

  FrameImage frame = Draw();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);

  // Not blank: the floor, the box and the UI make many different colours.
  Color first = frame.At(0, 0);
  // A twentieth of the frame, 25920 pixels, must differ from the corner's colour.
  EXPECT_GT(Count(frame, 0, 0, kWidth, kHeight, [&](const Color& c) { return !Near(c, first, 0.02f); }), kWidth * kHeight / 20);
  // The box's colour, lit, around the centre.
  EXPECT_GT(Count(frame, kWidth / 2 - 20, kHeight / 2 - 20, kWidth / 2 + 20, kHeight / 2 + 20, Reddish), 1200);
  EXPECT_EQ(Count(frame, 0, 0, 60, 60, Reddish), 0) << "the corner shows the floor";
  // The UI rectangle: exactly its colour inside (rows count from the top), and not beyond its edges.
  const int top = kHeight - 60 - 100;
  // Four pixels are left out along each edge, and every one of the remaining 17664 must match. The
  // UI is not lit, so the tolerance can be tight.
  EXPECT_EQ(Count(frame, 44, top + 4, 236, top + 96, [](const Color& c) { return Near(c, kUiBlue); }), 192 * 92);
  // Outside the rectangle the tolerance is wider, so that a blended trace of the blue would be
  // found too. This strip starts 10 pixels beyond the right edge at 240.
  EXPECT_EQ(Count(frame, 250, top, 300, top + 100, [](const Color& c) { return Near(c, kUiBlue, 0.1f); }), 0);
  EXPECT_EQ(Count(frame, 40, top - 30, 240, top - 10, [](const Color& c) { return Near(c, kUiBlue, 0.1f); }), 0);
}

TEST_F(RendererTest, ChineseTextIsDrawnWithItsOwnGlyphsInsideItsRectangle) {
  ui::Canvas* canvas = ScreenCanvas();
  // The panel and the label share one rectangle, with the panel first so that the glyphs lie over
  // white.
  GameObject* back = Element("Back", canvas->transform(), {20, 400, 500, 120});
  back->AddComponent<ui::Image>()->color = {1, 1, 1, 1};
  GameObject* label = Element("Label", canvas->transform(), {20, 400, 500, 120});
  auto* text = label->AddComponent<ui::Text>();
  text->text = "汉堡店开张";
  // The canvas is 1920 units high on 960 pixels, so 80 units are 40 pixels.
  text->fontSize = 80;
  text->color = {0, 0.6f, 0, 1};
  // Starting at the left edge makes the last green column a measure of the line's width.
  text->alignment = ui::TextAnchor::MiddleLeft;
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;

  FrameImage frame = Draw();
  auto green = [](const Color& c) { return c.g > 0.4f && c.r < 0.35f && c.b < 0.35f; };
  const int top = kHeight - 400 - 120;
  int inside = Count(frame, 20, top, 520, top + 120, green);
  EXPECT_GT(inside, 1500);
  // Two pixels of margin above and below the rectangle are allowed.
  EXPECT_EQ(Count(frame, 0, 0, kWidth, top - 2, green) + Count(frame, 0, top + 122, kWidth, kHeight, green), 0);
  // Five ideographs are five ems wide (40 px each at this size); stand-in glyphs would be half as wide.
  int right = 0;
  for (int x = 20; x < 520; ++x)
    if (Count(frame, x, top, x + 1, top + 120, green) > 0) right = x;
  // The fifth glyph starts at 20 + 4 * 40 = 180, so green beyond that column shows it was drawn.
  // Glyphs of half the width would end near 120.
  EXPECT_GT(right, 20 + 4 * 40) << "the ideographs are missing from the atlas";
  EXPECT_LT(right, 20 + 5 * 40 + 10);
  // The renderer's measurer is the UI's: it measures the ideographs one em each.
  EXPECT_NEAR(ui::ActiveTextMeasurer().Measure("汉堡", 40, false).x, 80, 2);
}

TEST_F(RendererTest, NewCharactersRebuildTheAtlasAtMostOncePerFrame) {
  ui::Canvas* canvas = ScreenCanvas();
  auto* a = Element("A", canvas->transform(), {0, 0, 500, 100})->AddComponent<ui::Text>();
  auto* b = Element("B", canvas->transform(), {0, 200, 500, 100})->AddComponent<ui::Text>();
  a->text = "甲";
  Draw();
  // Read after the first draw, so the build that this text may have caused is already counted.
  int builds = renderer().stats().atlasBuilds;
  Draw();
  EXPECT_EQ(renderer().stats().atlasBuilds, builds) << "nothing new, no rebuild";
  // Four new characters in two separate texts must share a single rebuild.
  a->text = "乙丙";
  b->text = "丁戊";
  Draw();
  EXPECT_EQ(renderer().stats().atlasBuilds, builds + 1);
  Draw();
  EXPECT_EQ(renderer().stats().atlasBuilds, builds + 1);
}

TEST_F(RendererTest, WorldSpaceTextShowsWhereTheMainCameraSeesItsCanvas) {
  Floor({0.3f, 0.3f, 0.3f, 1});
  Camera* cam = MainCamera({0, 5, -6}, {30, 0, 0});
  GameObject* g = world->CreateGameObject("Floating");
  g->transform().SetPosition({0, 1.5f, 0});
  // The same pitch as the camera's, so the canvas faces it squarely.
  g->transform().SetEulerAngles({30, 0, 0});
  // At this scale the canvas of 200 x 100 units measures 2 x 1 in the world.
  g->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  g->AddComponent<ui::RectTransform>()->sizeDelta = {200, 100};
  g->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
  GameObject* t = world->CreateGameObject("Text", &g->transform());
  auto* rt = t->AddComponent<ui::RectTransform>();
  // Anchors at opposite corners with no extra size make the text fill its canvas.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* text = t->AddComponent<ui::Text>();
  text->text = "+5";
  text->fontSize = 80;
  text->color = {1, 1, 0, 1};
  text->alignment = ui::TextAnchor::MiddleCenter;

  FrameImage frame = Draw();
  Vector3 at = cam->WorldToScreenPoint({0, 1.5f, 0}, {kWidth, kHeight});
  // Screen points have y up and image rows run down, hence the subtraction.
  int x = static_cast<int>(at.x), y = kHeight - static_cast<int>(at.y);
  auto yellow = [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.3f; };
  EXPECT_GT(Count(frame, x - 60, y - 40, x + 60, y + 40, yellow), 100);
  EXPECT_EQ(Count(frame, 0, 0, kWidth, y - 80, yellow), 0);
  // The camera looks along +z and downwards from z = -6, so a canvas at z = -8 is behind it.
  // Projecting such points without a check would mirror them back onto the screen.
  g->transform().SetPosition({0, 5, -8});  // behind the camera
  frame = Draw();
  EXPECT_EQ(Count(frame, 0, 0, kWidth, kHeight, yellow), 0) << "nothing smeared over the screen";
  cam->gameObject().SetActive(false);
  frame = Draw();
  EXPECT_EQ(Count(frame, 0, 0, kWidth, kHeight, yellow), 0) << "no camera, no world-space UI";
}

TEST_F(RendererTest, ACameraDrawsIntoARenderTextureThatARawImageShows) {
  // Placed far out at x = 50, where the preview camera at the same x looks straight at it.
  Shape("Green", PrimitiveMesh::Sphere, {50, 0, 5}, {3, 3, 3}, {0.1f, 0.9f, 0.1f, 1});
  GameObject* g = world->CreateGameObject("PreviewCamera");
  g->transform().SetPosition({50, 0, 0});
  auto* cam = g->AddComponent<Camera>();
  // The camera and the image below are linked by nothing but this name.
  cam->targetTexture = "Preview";
  cam->targetWidth = 128;
  cam->targetHeight = 128;
  cam->backgroundColor = {0, 0, 1, 1};
  ui::Canvas* canvas = ScreenCanvas();
  Element("Preview", canvas->transform(), {100, 100, 200, 200})->AddComponent<ui::RawImage>()->texture = "Preview";

  FrameImage frame = Draw();
  const int top = kHeight - 100 - 200;
  auto green = [](const Color& c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; };
  // The clear colour is not lit, so the limits are much tighter than those for the green sphere.
  auto blue = [](const Color& c) { return c.b > 0.9f && c.r < 0.05f && c.g < 0.05f; };
  // At least half of the 10000 pixels in the middle.
  EXPECT_GT(Count(frame, 150, top + 50, 250, top + 150, green), 5000) << "the sphere in the middle of the image";
  EXPECT_GT(Count(frame, 100, top, 300, top + 200, blue), 4000) << "the camera's clear colour around it";
  EXPECT_EQ(Count(frame, 0, 0, 90, kHeight, green), 0) << "the render texture camera does not draw on the screen";
}

TEST_F(RendererTest, BlobShadowsDarkenTheFloorUnderCastersOnly) {
  Floor({0.8f, 0.8f, 0.8f, 1});
  MeshRenderer* ball = Shape("Ball", PrimitiveMesh::Sphere, {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.2f, 1});
  Camera* cam = MainCamera({0, 10, 0}, {90, 0, 0});  // straight down
  // The ball's radius is 0.5, and seen from 10 above it hides the floor out to about 0.53. The
  // point at 0.62 is thus just clear of the ball but still within its shadow.
  Vector3 beside = cam->WorldToScreenPoint({0.62f, 0, 0}, {kWidth, kHeight});
  Vector3 far = cam->WorldToScreenPoint({3, 0, 0}, {kWidth, kHeight});
  auto at = [](const FrameImage& f, const Vector3& p) { return f.At(static_cast<int>(p.x), kHeight - static_cast<int>(p.y)); };

  FrameImage shadowed = Draw();
  // Nothing else changes between the two frames, so a difference in brightness is the shadow's.
  ball->castShadow = false;
  FrameImage plain = Draw();
  EXPECT_LT(Brightness(at(shadowed, beside)), Brightness(at(plain, beside)) - 0.05f);
  EXPECT_NEAR(Brightness(at(shadowed, far)), Brightness(at(plain, far)), 0.01f) << "far from the ball the floor is unchanged";
  // The floor helper turns off casting for the floor, so without the ball no caster is left.
  EXPECT_EQ(renderer().stats().shadows, 0);
}

TEST_F(RendererTest, CamerasDrawByDepthAndAnOverlayKeepsWhatIsBelow) {
  Shape("Far", PrimitiveMesh::Box, {0, 0, 10}, {30, 30, 1}, {0.1f, 0.1f, 0.9f, 1});
  // Set 100 units to the side, in view of the overlay camera alone.
  Shape("Near", PrimitiveMesh::Box, {100, 0, 3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  Camera* base = MainCamera({0, 0, 0}, {0, 0, 0});
  GameObject* g = world->CreateGameObject("Overlay");
  g->transform().SetPosition({100, 0, 0});
  auto* overlay = g->AddComponent<Camera>();
  overlay->depth = 1;
  // Clearing only depth keeps the colours already drawn, so the wall stays visible around the box.
  overlay->clearFlags = CameraClearFlags::Depth;
  FrameImage frame = Draw();
  EXPECT_TRUE(Reddish(frame.At(kWidth / 2, kHeight / 2))) << "the overlay's box in the middle";
  Color edge = frame.At(10, kHeight / 2);
  EXPECT_GT(edge.b, 0.4f) << "the base camera's wall around it";
  overlay->clearFlags = CameraClearFlags::SolidColor;
  overlay->backgroundColor = {0, 1, 0, 1};
  // Higher depths draw later: 2 now puts the base after the overlay's 1, and its wall covers both
  // the green and the red box.
  base->depth = 2;  // now the base draws last, over the overlay's solid green
  frame = Draw();
  EXPECT_GT(frame.At(10, kHeight / 2).b, 0.4f);
  EXPECT_FALSE(Reddish(frame.At(kWidth / 2, kHeight / 2)));
}

TEST_F(RendererTest, ParticlesShowAsSoftDiscs) {
  MainCamera({0, 0, -10}, {0, 0, 0});
  GameObject* g = world->CreateGameObject("Sparks");
  auto* ps = g->AddComponent<ParticleSystem>();
  // The first frame has to be free of particles, so that the magenta found later comes from the
  // one emitted by hand.
  ps->playOnAwake = false;
  // Without speed the particle stays at the origin, in the middle of the view, and its lifetime of
  // 10 easily outlasts the step of 1/30.
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->lifetime = 10;
  ps->color = {1, 0.2f, 1, 1};
  FrameImage none = Draw();
  auto magenta = [](const Color& c) { return c.r > 0.7f && c.b > 0.7f && c.g < 0.5f; };
  EXPECT_EQ(Count(none, 0, 0, kWidth, kHeight, magenta), 0);
  ps->Emit(1);
  FrameImage one = Draw();
  // With a 40 degree view the screen spans about 7.3 units at distance 10, or some 132 pixels a
  // unit. A length of 2 is then about 264 pixels, well over the 80 pixel window examined.
  EXPECT_GT(Count(one, kWidth / 2 - 40, kHeight / 2 - 40, kWidth / 2 + 40, kHeight / 2 + 40, magenta), 2000);
  EXPECT_EQ(renderer().stats().particles, 1);
}

TEST_F(RendererTest, UnknownMaterialsDrawTheirColourAndAreReportedOnce) {
  MainCamera({0, 0, -5}, {0, 0, 0});
  MeshRenderer* r = Shape("Thing", PrimitiveMesh::Box, {0, 0, 0}, {2, 2, 2}, {0.1f, 0.8f, 0.1f, 1});
  r->material = "NoSuchMaterial";
  LogCapture log;
  // Three frames with the same unknown name must give one warning, not one per frame.
  FrameImage frame = Draw(3);
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains("NoSuchMaterial"));
  Color c = frame.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.g, 0.5f);
  EXPECT_LT(c.r, 0.3f);
  // The name is looked up again after a change, so the new material shows in the next frame. A
  // known name adds no warning.
  r->material = "Wood";  // from assets/data/materials.json
  frame = Draw();
  c = frame.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, c.b) << "the material's warm colour, tinted by the renderer's colour";
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

TEST_F(RendererTest, ScreenshotsWriteTheLastFrameAsAPng) {
  std::string path = ::testing::TempDir() + "render_test_shot.png";
  // Removes what an earlier run may have left, so that an old picture cannot stand in for the new
  // one.
  std::filesystem::remove(path);
  Shape("Box", PrimitiveMesh::Box, {0, 0, 5}, {1, 1, 1}, kBoxRed);
  MainCamera({0, 0, 0}, {0, 0, 0})->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  FrameImage frame = Draw();
  // An empty string means success; otherwise the text tells what went wrong.
  ASSERT_EQ(renderer().SaveScreenshot(path), "");
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels gives three bytes a pixel whatever the file holds; n receives the file's
  // own count.
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The file's first row is the top of the frame.
  for (auto [x, y] : {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
    Color c = frame.At(x, y);
    // Pixels lie row by row without padding, w * 3 bytes to a row.
    const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
    // Rounding to a whole byte is off by at most 0.5, and 0.6 leaves a little room for float
    // error.
    EXPECT_NEAR(p[0], c.r * 255, 0.6);
    EXPECT_NEAR(p[1], c.g * 255, 0.6);
    EXPECT_NEAR(p[2], c.b * 255, 0.6);
  }
  stbi_image_free(png);
  EXPECT_NE(renderer().SaveScreenshot("/nonexistent-dir/shot.png").find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(RendererTest, TheRenderSystemDrawsInTheFrameAndSavesTheFrameAsked) {
  std::string path = ::testing::TempDir() + "render_system_shot.png";
  std::filesystem::remove(path);
  MainCamera();
  Floor();
  auto& system = world->GetSystem<RenderSystem>(renderer(), &window());
  // The picture is asked for at frame 3, so after two frames there must be neither a file nor a
  // done flag. The next two frames pass it.
  system.RequestScreenshot(path, 3);
  world->RunFrames(2, 1.0f / 30);
  EXPECT_EQ(system.framesDrawn(), 2);
  EXPECT_FALSE(system.screenshotDone());
  EXPECT_FALSE(std::filesystem::exists(path));
  world->RunFrames(2, 1.0f / 30);
  EXPECT_EQ(system.framesDrawn(), 4);
  EXPECT_TRUE(system.screenshotDone());
  EXPECT_EQ(system.screenshotError(), "");
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RendererTest, WithoutACameraOnlyTheUiIsDrawnAndThatIsSaidOnce) {
  Shape("Box", PrimitiveMesh::Box, {0, 0, 5}, {1, 1, 1}, kBoxRed);
  ui::Canvas* canvas = ScreenCanvas();
  Element("Badge", canvas->transform(), {0, 0, 100, 100})->AddComponent<ui::Image>()->color = kUiBlue;
  LogCapture log;
  // Two frames, so that a warning repeated per frame would be counted twice.
  FrameImage frame = Draw(2);
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_EQ(Count(frame, 0, 0, kWidth, kHeight, Reddish), 0);
  // The middle of the badge, 50 pixels in from the left and up from the bottom.
  EXPECT_TRUE(Near(frame.At(50, kHeight - 50), kUiBlue));
}

// Opens a window of its own, because closing the one shared by the suite would break the other
// tests.
TEST(RendererLifetimeTest, ClosingTheWindowFirstAndDrawingAfterwardsAreHarmless) {
  Window window;
  std::string why = testing::OpenTestWindow(window);
  if (!why.empty()) GTEST_SKIP() << "no GL context, even with the off-screen driver: " << why;
  World world;
  {
    Renderer renderer;
    ASSERT_EQ(renderer.Init(window), "");
    renderer.DrawFrame(world);
    // The window goes first on purpose: shutting down and drawing must then cope with a GL context
    // that is already gone.
    window.Close();
    renderer.Shutdown();
    EXPECT_FALSE(renderer.ready());
    // After Shutdown a draw must do nothing, and a screenshot must return an error instead of
    // writing a file.
    renderer.DrawFrame(world);
    EXPECT_NE(renderer.SaveScreenshot(::testing::TempDir() + "never.png"), "");
  }
  Renderer unopened;
  EXPECT_EQ(unopened.Init(window), "the window is not open");
  // The renderer above was destroyed at the end of its block. The cast gives null for any other
  // kind of measurer, so this shows that the approximate one is active again.
  EXPECT_NE(dynamic_cast<const ui::ApproximateTextMeasurer*>(&ui::ActiveTextMeasurer()), nullptr)
      << "a renderer that is gone takes its font's measurer with it";
}

}  // namespace
}  // namespace bistro
