/*
 * Owns one framebuffer with its colour and depth-stencil storage, and rebuilds them on demand.
 * Ensure has to succeed first; Bind, the blits and ReadPixels then work from the size it stored.
 * Multisampled colour goes into a renderbuffer and single-sampled colour into a texture, so a
 * multisampled picture is resolved with BlitTo before it is sampled or read. The GL context must
 * be current for these calls.
 */
#include "engine/render/render_target.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>

namespace bistro::render {

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the names and sizes makes a second call harmless and forces the next Ensure to build
// anew.
void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  fbo_ = colorTexture_ = colorBuffer_ = depthBuffer_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::Ensure(int width, int height, int samples, std::string& error) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  samples = std::max(samples, 1);
  if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
  Release();
  if (samples > 1) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Shaders cannot sample a renderbuffer, so colorTexture_ stays 0 on this path.
  if (samples > 1) {
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  } else {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. Only level 0 exists here, so without this line
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // The check applies to the bound framebuffer, so it must come before the unbinding.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "off-screen frame " + std::to_string(width) + " x " + std::to_string(height) + " (" +
            std::to_string(samples) + " samples) is incomplete: status " + std::to_string(status);
    // Drops the partial buffers, so a failed target reports size 0 and the next call starts
    // afresh.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::BlitTo(const RenderTarget& dst) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo_);
  // GL rejects a multisample resolve between rectangles of different sizes, so both targets must
  // match.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, dst.width_, dst.height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitToScreen(int screenWidth, int screenHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes copy pixel for pixel; linear filtering smooths a stretched copy, which needs a
  // single-sampled source.
  bool sameSize = screenWidth == width_ && screenHeight == height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
  // The cast comes first so the product is computed in size_t, not int. 1920 x 1080 gives
  // 8,294,400 bytes; a target never built gives an empty vector.
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL refuses to read pixels from a multisampled framebuffer, so call this on a resolved target.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}

}  // namespace bistro::render
