// RenderSystem: draws the world in the frame's Draw phase (step 9 of the
// frame, after LateUpdate and before the deferred destroys) and shows it.
//
//   world.GetSystem<RenderSystem>(renderer, &window);
//
// For `bistro --screenshot FILE --frames N`: RequestScreenshot(FILE, N) saves
// the N-th frame this system draws (1-based); the program runs N frames and
// then reads screenshotDone() / screenshotError().
#pragma once

#include <string>

#include "engine/core/world.h"

namespace bistro {

class Renderer;
class Window;

class RenderSystem : public WorldSystem {
 public:
  // `window` may be null: the program then shows frames itself (Window::Present).
  RenderSystem(Renderer& renderer, Window* window) : renderer_(renderer), window_(window) {}

  void OnPhase(FramePhase phase, World& world) override;
  int Priority() const override { return 1000; }  // after every other drawing-phase system

  int framesDrawn() const { return framesDrawn_; }
  void RequestScreenshot(std::string path, int frame);
  bool screenshotDone() const { return screenshotDone_; }
  const std::string& screenshotError() const { return screenshotError_; }  // empty when saved

 private:
  Renderer& renderer_;
  Window* window_;
  int framesDrawn_ = 0;
  std::string screenshotPath_;
  int screenshotFrame_ = 0;
  bool screenshotDone_ = false;
  std::string screenshotError_;
};

}  // namespace bistro
