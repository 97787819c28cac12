/*
 * Checks the conversions from SDL input to the game's terms: key codes to names, window points to
 * screen pixels and raw stick axes to a vector.
 */
#include "engine/render/input_mapping.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "engine/input/key_names.h"

namespace bistro::render {
namespace {

TEST(InputMappingTest, KeysGetTheGamesNames) {
  struct Case {
    int32_t key;
    const char* name;
  } cases[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_w, "W"},           {SDLK_a, "A"},          {SDLK_UP, "UpArrow"},
               {SDLK_LEFT, "LeftArrow"}, {SDLK_1, "Alpha1"},     {SDLK_F12, "F12"},      {SDLK_SPACE, "Space"},
               {SDLK_KP_ENTER, "Return"}, {SDLK_AC_BACK, "Escape"}, {SDLK_VOLUMEUP, ""}};
  for (const Case& c : cases) {
    std::string name = KeyNameForKeycode(c.key);
    EXPECT_EQ(name, c.name) << c.key;
    // An empty name means the key has no meaning in the game, as with volume up, so there is
    // nothing to look up.
    if (!name.empty()) {
      EXPECT_EQ(CanonicalKeyName(name), name) << "the input library knows " << name;
    }
  }
}

TEST(InputMappingTest, WindowPointsBecomeBottomLeftDrawablePixels) {
  // Window y grows downwards and screen y upwards, so row 0 of 960 becomes 960 - 1 - 0 = 959.
  EXPECT_EQ(WindowPointToScreen(0, 0, 540, 960, 540, 960), Vector2(0, 959));
  EXPECT_EQ(WindowPointToScreen(100, 959, 540, 960, 540, 960), Vector2(100, 0));
  // A high-density screen: twice the pixels per point.
  EXPECT_EQ(WindowPointToScreen(100, 200, 540, 960, 1080, 1920), Vector2(200, 1919 - 400));
}

TEST(InputMappingTest, TheStickHasADeadZoneAndPointsUpForUp) {
  EXPECT_EQ(StickFromAxes(0, 0), Vector2(0, 0));
  EXPECT_EQ(StickFromAxes(3000, -3000), Vector2(0, 0)) << "a resting stick drifts a little";
  Vector2 up = StickFromAxes(0, -32768);
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 1, 1e-6);
  Vector2 right = StickFromAxes(32767, 0);
  EXPECT_NEAR(right.x, 1, 1e-6);
  // 19661 / 32768 is 0.6, which gives 0.5 once the dead zone of 0.2 is taken out; a positive axis
  // means down, hence the minus sign.
  Vector2 half = StickFromAxes(0, 16384 + 3277);  // 60% down: (0.6 - 0.2) / 0.8
  EXPECT_NEAR(half.y, -0.5f, 0.01f);
}

}  // namespace
}  // namespace bistro::render
