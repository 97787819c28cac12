/*
 * Opens one SDL window with its GL context and turns SDL's event queue into input feed calls.
 * Open() builds the state in stages (video, window, context) and calls Close() when one of them
 * fails, so a failed Open() leaves nothing half made. PollEvents() handles quit and window events
 * itself and hands the others to Impl::Feed, which converts pointer positions through ToScreen
 * before passing them on. The SDL handles, the finger being followed and the opened pads live in
 * Impl, which Close() resets as a whole.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_feed.h"
#include "engine/render/input_mapping.h"

namespace bistro {

struct Window::Impl {
  void* window = nullptr;     // SDL_Window*
  void* glContext = nullptr;  // SDL_GLContext
  bool videoInitialized = false;
  bool closeRequested = false;
  std::string driver;
  // Means something only while fingerDown is true; a separate flag is kept so that no finger id
  // has to serve as "none".
  SDL_FingerID primaryFinger = 0;
  bool fingerDown = false;
  // Pads opened by Feed; each is closed on its removal event or in Close().
  std::vector<SDL_GameController*> pads;

  Vector2 ToScreen(float x, float y) const;
  void Feed(const SDL_Event& e);
};

namespace {
SDL_Window* Sdl(const Window::Impl& i) { return static_cast<SDL_Window*>(i.window); }

// True only on an exact match with the environment variable; an unset variable gives false.
bool DriverAskedFor(const std::string& driver) {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env && driver == env;
}
}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

std::string Window::Open(const std::string& title, int width, int height) {
  WindowOptions o;
  o.title = title;
  o.width = width;
  o.height = height;
  return Open(o);
}

std::string Window::Open(const WindowOptions& options) {
  // Makes a repeated Open() start from a fresh Impl, which also drops an old close request.
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  // Set before the next check can fail, because Close() shuts the video subsystem down only when
  // this is true.
  impl_->videoInitialized = true;
  impl_->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  bool offscreenDriver = impl_->driver == "offscreen" || impl_->driver == "dummy";
  if (offscreenDriver && !options.allowOffscreen && !DriverAskedFor(impl_->driver)) {
    Close();
    return "no display: SDL found no screen to open a window on";
  }
  // SDL_INIT_GAMECONTROLLER is optional: without it the pad simply does not steer.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Info(std::string("no game controllers: ") + SDL_GetError());

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // With high density allowed, the drawable can have more pixels than the window has points, which
  // is why both sizes are queried separately below.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  // A zero or negative size falls back to the 540 x 960 portrait default, each side on its own.
  int w = options.width > 0 ? options.width : 540;
  int h = options.height > 0 ? options.height : 960;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    // The message is built before Close(), whose SDL calls could replace the error text and which
    // clears the driver name.
    std::string why = std::string("cannot open a window (") + impl_->driver + "): " + SDL_GetError();
    Close();
    return why;
  }
  impl_->window = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::string why = std::string("no OpenGL 3.3 core context (") + impl_->driver + "): " + SDL_GetError();
    Close();
    return why;
  }
  impl_->glContext = context;
  SDL_GL_MakeCurrent(window, context);
  // -1 asks for adaptive vsync, which not every driver supports; on refusal plain vsync is tried.
  // A failure of that one is ignored.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return {};
}

// Tears down in reverse order of creation: pads, context, window, subsystems. Calling it again, or
// on a window never opened, does nothing, since the reset leaves every handle null. onFocusChanged
// is a member of Window, not Impl, so it survives.
void Window::Close() {
  for (SDL_GameController* pad : impl_->pads) SDL_GameControllerClose(pad);
  if (impl_->glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(impl_->glContext));
  if (impl_->window) SDL_DestroyWindow(Sdl(*impl_));
  if (impl_->videoInitialized) {
    // The controller subsystem may have failed to start in Open(), so it is checked on its own.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  *impl_ = Impl{};
}

// The context is the last thing Open() stores, so having one implies the window exists too.
bool Window::isOpen() const { return impl_->glContext != nullptr; }
bool Window::closeRequested() const { return impl_->closeRequested; }
void Window::ClearCloseRequest() { impl_->closeRequested = false; }

// Asks for both sizes on each call, so a resize or a move to a screen of another density needs no
// cached scale.
Vector2 Window::Impl::ToScreen(float x, float y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window), &ww, &wh);
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &dw, &dh);
  return render::WindowPointToScreen(x, y, ww, wh, dw, dh);
}

// The left mouse button and the first finger down are the game's one touch
// (SDL's copies of touches as mouse events are skipped); keys by the game's
// names; the first pad's left stick steers, its d-pad acts as the arrows and B
// as the back key.
void Window::Impl::Feed(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      InputFeed::SetTouch(e.type == SDL_MOUSEBUTTONDOWN, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      InputFeed::MoveTouch(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the finger that starts a touch is followed until it lifts. If finger A is down and B
      // lands, B's events end at the break below; after A lifts, B stays ignored and the next
      // finger to land takes over.
      if (e.type == SDL_FINGERDOWN && !fingerDown) {
        fingerDown = true;
        primaryFinger = e.tfinger.fingerId;
      } else if (!fingerDown || e.tfinger.fingerId != primaryFinger) {
        break;
      }
      int ww = 0, wh = 0;
      SDL_GetWindowSize(static_cast<SDL_Window*>(window), &ww, &wh);
      // SDL gives finger positions as fractions of the window, so they are scaled to points first:
      // x = 0.5 in a 540 wide window becomes 270.
      Vector2 at = ToScreen(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERMOTION) {
        InputFeed::MoveTouch(at);
      } else {
        InputFeed::SetTouch(e.type == SDL_FINGERDOWN, at);
        if (e.type == SDL_FINGERUP) fingerDown = false;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key reports one press and one release.
      if (e.key.repeat) break;
      std::string name = render::KeyNameForKeycode(e.key.keysym.sym);
      if (!name.empty()) InputFeed::SetKey(name, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal event it is an instance id. SDL also
      // sends this event for pads already connected at start, so no separate scan is needed.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) != e.cdevice.which) continue;
        SDL_GameControllerClose(pads[i]);
        pads.erase(pads.begin() + static_cast<long>(i));
        // A removed pad sends no more axis events, so a stick held at that moment would otherwise
        // keep steering.
        InputFeed::SetStick({0, 0});
        break;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
        if (!pad) break;
        // The event carries only the axis that moved, so both are read from the pad to form the
        // full direction.
        InputFeed::SetStick(render::StickFromAxes(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                                  SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* key = nullptr;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = "UpArrow"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = "DownArrow"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = "LeftArrow"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = "RightArrow"; break;
        case SDL_CONTROLLER_BUTTON_B: key = "Escape"; break;
        case SDL_CONTROLLER_BUTTON_A: key = "Return"; break;
        default: break;
      }
      // Buttons without a mapping leave key null and are ignored.
      if (key) InputFeed::SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default: break;
  }
}

void Window::PollEvents() {
  if (!isOpen()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: impl_->closeRequested = true; break;
      case SDL_WINDOWEVENT:
        // Only records the request; the window stays open until Close() is called.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) impl_->closeRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusChanged) onFocusChanged(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusChanged) onFocusChanged(false);
        break;
      default: impl_->Feed(e); break;
    }
  }
  // Runs after the queue is drained and even when it was empty, so the feed gets the size left by
  // any resize just handled.
  InputFeed::SetScreenSize(drawableWidth(), drawableHeight());
}

void Window::Present() {
  if (isOpen()) SDL_GL_SwapWindow(Sdl(*impl_));
}

void Window::MakeCurrent() {
  if (isOpen()) SDL_GL_MakeCurrent(Sdl(*impl_), static_cast<SDL_GLContext>(impl_->glContext));
}

int Window::width() const {
  int w = 0;
  if (impl_->window) SDL_GetWindowSize(Sdl(*impl_), &w, nullptr);
  return w;
}
int Window::height() const {
  int h = 0;
  if (impl_->window) SDL_GetWindowSize(Sdl(*impl_), nullptr, &h);
  return h;
}
int Window::drawableWidth() const {
  int w = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(Sdl(*impl_), &w, nullptr);
  return w;
}
int Window::drawableHeight() const {
  int h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(Sdl(*impl_), nullptr, &h);
  return h;
}
std::string Window::videoDriver() const { return impl_->driver; }
// False before Open() and after Close(), when the driver name is empty.
bool Window::offscreen() const { return impl_->driver == "offscreen" || impl_->driver == "dummy"; }

}  // namespace bistro
