// Window: the game's window and its OpenGL 3.3 core context (SDL2).
//
// Open() returns an empty string on success, else one line saying why no
// window could be made (no display, no GL 3.3): the program then runs
// headless. Where no display exists SDL falls back to its off-screen driver;
// that only counts as a window when asked for (allowOffscreen, for
// screenshots and tests) or when SDL_VIDEODRIVER names it. Frame pacing
// (vsync, 30 frames per second) is the program's.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bistro {

struct WindowOptions {
  std::string title = "Bistro";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool allowOffscreen = false;  // accept SDL's off-screen driver (renders, shows nothing)
  bool hidden = false;
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  std::string Open(const std::string& title, int width = 540, int height = 960);
  std::string Open(const WindowOptions& options);
  void Close();
  bool isOpen() const;

  // Handles pending events: close, resize, focus; touches, keys and pads go to the input feed.
  void PollEvents();
  bool closeRequested() const;
  void ClearCloseRequest();
  // Shows the frame drawn since the last call.
  void Present();
  void MakeCurrent();

  int width() const;            // window size in screen points
  int height() const;
  int drawableWidth() const;    // pixels of the frame (larger on high-density screens)
  int drawableHeight() const;
  std::string videoDriver() const;
  bool offscreen() const;       // SDL's off-screen driver: nothing is shown

  // Called on focus changes (the world's OnApplicationFocus).
  std::function<void(bool focused)> onFocusChanged;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bistro
