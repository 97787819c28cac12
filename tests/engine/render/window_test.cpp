/*
 * Windows are opened under controlled SDL settings, and made-up SDL events are followed through to
 * the game's input state. Open answers with an empty string on success and a reason otherwise,
 * which lets tests skip on machines without a GL context. In the input tests an event goes into
 * SDL's queue, PollEvents takes it out, and BeginFrame starts the frame in which Input reports it.
 * Input state is static and shared, so it is reset around each test.
 */
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_feed.h"

namespace bistro {
namespace {

// Sets an environment variable for one test (unset when `value` is none) and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, since the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowTest, WithoutADisplaySdlsStandInIsNoWindowUnlessAskedFor) {
  // Declared before the window, so the variables come back after the window has been destroyed.
  ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt), display("DISPLAY", std::nullopt),
      wayland("WAYLAND_DISPLAY", std::nullopt);
  Window w;
  std::string why = w.Open("Bistro");
  if (why.empty()) GTEST_SKIP() << "this machine opened a real window (" << w.videoDriver() << ")";
  EXPECT_EQ(why, "no display: SDL found no screen to open a window on");
  EXPECT_FALSE(w.isOpen());
  WindowOptions o;
  o.allowOffscreen = true;
  // Tries again on the same object, so a failed Open must leave it fit for another.
  std::string again = w.Open(o);
  if (!again.empty()) GTEST_SKIP() << "no GL context, even with the off-screen driver: " << again;
  EXPECT_TRUE(w.isOpen());
  EXPECT_TRUE(w.offscreen());
  EXPECT_EQ(w.drawableWidth(), 540);
  EXPECT_EQ(w.drawableHeight(), 960);
}

TEST(WindowTest, ADriverWithoutGlGivesAMessageNotACrash) {
  ScopedEnv driver("SDL_VIDEODRIVER", std::string("dummy"));
  Window w;
  std::string why = w.Open("Bistro", 300, 400);
  EXPECT_NE(why, "");
  EXPECT_NE(why.find("dummy"), std::string::npos) << why;
  EXPECT_FALSE(w.isOpen());
  w.PollEvents();  // harmless on a window that is not open
  w.Present();
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.allowOffscreen = true;
    o.hidden = true;
    std::string why = window.Open(o);
    if (!why.empty()) GTEST_SKIP() << "no GL context, even with the off-screen driver: " << why;
    InputFeed::Reset();
  }
  void TearDown() override { InputFeed::Reset(); }
  // Takes a copy, so the timestamp does not alter the caller's event, which tests change and push
  // again.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Polling comes first so that events pushed just before are part of the frame that begins.
  void Frame() {
    window.PollEvents();
    InputFeed::BeginFrame();
  }
  Window window;
};

TEST_F(WindowInputTest, TheLeftButtonIsTheTouchInBottomLeftPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 200;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetTouchDown());
  // SDL counts rows from the top, 0 to 959, and the game from the bottom, so row 200 becomes 759.
  EXPECT_EQ(Input::touchPosition(), Vector2(100, 959 - 200));
  EXPECT_EQ(Screen::width, 540);
  EXPECT_EQ(Screen::height, 960);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 150;
  move.motion.y = 300;
  Push(move);
  Frame();
  EXPECT_TRUE(Input::GetTouch());
  EXPECT_EQ(Input::touchPosition(), Vector2(150, 959 - 300));

  // Releases the other button at the same spot, which must not end the touch.
  SDL_Event right = e;
  right.button.button = SDL_BUTTON_RIGHT;
  right.type = SDL_MOUSEBUTTONUP;
  Push(right);
  Frame();
  EXPECT_TRUE(Input::GetTouch()) << "the right button is not the touch";
  // Still the left button's event with only its type changed, so this one does end the touch.
  e.type = SDL_MOUSEBUTTONUP;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetTouchUp());
}

TEST_F(WindowInputTest, KeysAndTheCloseButtonReachTheGame) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  Push(e);
  e.key.keysym.sym = SDLK_ESCAPE;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetKey("W"));
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_w;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("W"));

  EXPECT_FALSE(window.closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame();
  EXPECT_TRUE(window.closeRequested());
  // The request is still set after the frame that brought it, and the game takes it back with this
  // call.
  window.ClearCloseRequest();
  EXPECT_FALSE(window.closeRequested());
}

}  // namespace
}  // namespace bistro
