/*
 * Draws the world in the Draw phase, saves a requested screenshot, then presents the frame if
 * there is a window. While the renderer is not ready nothing is drawn, counted or shown.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace bistro {

void RenderSystem::RequestScreenshot(std::string path, int frame) {
  screenshotPath_ = std::move(path);
  screenshotFrame_ = std::max(frame, 1);
  screenshotDone_ = false;
  screenshotError_.clear();
}

void RenderSystem::OnPhase(FramePhase phase, World& world) {
  if (phase != FramePhase::Draw || !renderer_.ready()) return;
  renderer_.DrawFrame(world);
  ++framesDrawn_;
  // framesDrawn_ is not reset by a request, so asking for frame 3 after 10 drawn saves the 11th.
  if (!screenshotPath_.empty() && !screenshotDone_ && framesDrawn_ >= screenshotFrame_) {
    screenshotError_ = renderer_.SaveScreenshot(screenshotPath_);
    screenshotDone_ = true;
    if (screenshotError_.empty())
      Log::Info("screenshot of frame " + std::to_string(framesDrawn_) + " saved to " + screenshotPath_);
    else
      Log::Error("screenshot: " + screenshotError_);
  }
  if (window_) {
    // Lives until the block ends, so only Present is timed here.
    DriverTimer gl(renderer_.driverWork());
    window_->Present();
  }
}

}  // namespace bistro
