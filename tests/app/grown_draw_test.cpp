// The second restaurant fully grown, drawn: identical meshes share one instanced draw
// call, so the whole frame (meshes, shadows, particles, UI) stays within a small number
// of GL draw calls however many piled items there are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/window.h"
#include "game_run.h"

namespace bistro::testing {
namespace {

constexpr int kSecondLevel = 1;
constexpr int kMaxDrawCalls = 200;

TEST(GrownDraw, AGrownRestaurantDrawsInFewDrawCalls) {
  Window window;
  const std::string noWindow = OpenTestWindow(window);
  if (!noWindow.empty()) GTEST_SKIP() << "no GL context, even with the off-screen driver: " << noWindow;
  Renderer renderer;
  ASSERT_EQ(renderer.Init(window), "");
  {
    bench::GameRun run("grown_draw");
    bench::Bought bought;
    std::string why;
    ASSERT_TRUE(bench::StartGrown(run, kSecondLevel, 5, bought, why)) << why;
    ASSERT_GT(bought.unlocks + bought.upgrades, 10) << "the restaurant grew";
    renderer.DrawFrame(run.world());
    run.Frame();
    renderer.DrawFrame(run.world());
    const RenderStats& s = renderer.stats();
    EXPECT_GT(s.drawn, 80) << "the grown restaurant is in view";
    EXPECT_GT(s.uiCommands, 0) << "and its interface";
    EXPECT_LE(s.drawCalls, kMaxDrawCalls) << s.drawn << " meshes, " << s.uiCommands << " UI commands";
    EXPECT_LT(s.drawCalls * 5, s.drawn) << "identical meshes are drawn together";
  }
  renderer.Shutdown();
}

}  // namespace
}  // namespace bistro::testing
