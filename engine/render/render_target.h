// An off-screen frame: colour (RGBA8) and depth-stencil, multisampled or with
// a colour texture that can be sampled (render textures, the resolved frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bistro::render {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)makes the buffers when the size or sample count changed. samples <= 1: a sampled colour texture.
  bool Ensure(int width, int height, int samples, std::string& error);
  void Release();
  void Bind() const;  // as the draw and read framebuffer, with a full viewport
  // Copies colour into `dst` (same size), resolving samples.
  void BlitTo(const RenderTarget& dst) const;
  // Copies colour to the window's framebuffer, scaled to its size.
  void BlitToScreen(int screenWidth, int screenHeight) const;
  // RGBA rows, bottom row first (GL order).
  std::vector<uint8_t> ReadPixels() const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  unsigned framebuffer() const { return fbo_; }
  unsigned colorTexture() const { return colorTexture_; }  // 0 when multisampled

 private:
  unsigned fbo_ = 0;
  unsigned colorTexture_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace bistro::render
