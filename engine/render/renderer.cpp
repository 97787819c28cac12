/*
 * Draws a world through one or more cameras and keeps the finished picture. Init loads the
 * materials, starts the mesh and UI passes and sets ready; until that succeeds DrawFrame and
 * Finish return at once. DrawFrame runs Clear and then DrawCamera for each camera: the collector
 * fills the one shared draw list, the mesh pass draws it, and the list is filled anew for the next
 * camera. Counts gather in stats and GL time in driver. The UI goes on top, and the result is
 * resolved into a plain target that is copied to the window and read back by LastFrame.
 */
#include "engine/render/renderer.h"

// Must come before the GL header, which otherwise declares only function pointer types and not the
// functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <map>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_collect.h"
#include "engine/render/scene_components.h"
#include "engine/render/ui_pass.h"
#include "engine/render/window.h"

namespace bistro {

namespace {
// Shows wherever no screen camera clears with a solid colour, since DrawFrame fills the frame with
// it first.
const Color kNoCameraColor{0.98f, 0.93f, 0.86f, 1};
}

struct Renderer::Impl {
  Window* window = nullptr;
  RendererOptions options;
  MaterialLibrary materials;
  std::vector<std::string> assetErrors;
  // Holds a reference to materials and, per shape, pointers to entries in it. So Init replaces the
  // library's contents in place and makes the collector forget its shapes at the same time.
  render::SceneCollector collector{materials};
  render::SceneDrawList list;
  render::MeshPass meshPass;
  render::UiPass uiPass;
  render::RenderTarget frame;     // multisampled
  render::RenderTarget resolved;  // what the window shows and screenshots read
  struct TextureSlot {
    render::RenderTarget drawn, resolved;
  };
  // By Camera::targetTexture. A slot stays until Shutdown, so the UI can still show the last
  // picture of a camera that has stopped drawing.
  std::map<std::string, TextureSlot> textures;
  RenderStats stats;
  DriverWork driver;
  bool ready = false;
  bool warnedNoCamera = false;
  bool warnedTarget = false;
  std::vector<Camera*> cameras;  // this frame's, kept for its storage

  void DrawCamera(World& world, const Camera& camera, int width, int height);
  void Clear(const Camera& camera);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Goes through Shutdown so that the window's context is current before the members free their GL
// objects.
Renderer::~Renderer() { Shutdown(); }

// May be called again: it starts by shutting down what ran before. Material problems are logged
// and kept in assetErrors but do not fail it; a pass that cannot start does, and ready then stays
// false.
std::string Renderer::Init(Window& window, const RendererOptions& options) {
  Shutdown();
  if (!window.isOpen()) return "the window is not open";
  window.MakeCurrent();
  Impl& r = *impl_;
  r.window = &window;
  r.options = options;
  r.collector.Forget();  // it points into the old materials
  r.materials = MaterialLibrary{};
  r.assetErrors.clear();

  std::string path = options.materialsFile;
  if (path.empty()) path = AssetRoots::Resolve("data/materials").value_or("");
  if (path.empty()) {
    r.assetErrors.push_back("data/materials.json: not found in the asset folders; shapes use their plain colours");
  } else {
    r.materials.LoadFile(path, r.assetErrors);
  }
  for (const std::string& e : r.assetErrors) Log::Error(e);

  std::string error;
  if (!r.meshPass.Init(error)) return "renderer: " + error;
  if (!r.uiPass.Init(options.fontFile, options.fontFace, error)) return "renderer: " + error;
  // GL holds an error until it is read, so one check here covers the set-up calls above that left
  // theirs unread.
  GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) return "renderer: OpenGL error " + std::to_string(glError) + " while setting up";
  r.ready = true;
  return {};
}

// Also runs on a renderer that never started, where window is null. The window is not owned, and
// it is asked whether it is open, so the Window object must still exist here even if it has been
// closed.
void Renderer::Shutdown() {
  Impl& r = *impl_;
  // Without the window's context the GL deletes below do nothing; the rest is freed all the same.
  if (r.window && r.window->isOpen()) r.window->MakeCurrent();
  r.uiPass.Release();
  r.meshPass.Release();
  r.frame.Release();
  r.resolved.Release();
  r.textures.clear();
  r.window = nullptr;
  r.ready = false;
}

bool Renderer::ready() const { return impl_->ready; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
DriverWork& Renderer::driverWork() { return impl_->driver; }
const std::vector<std::string>& Renderer::assetErrors() const { return impl_->assetErrors; }
const MaterialLibrary& Renderer::materials() const { return impl_->materials; }

// SolidColor clears colour, depth and stencil; Nothing clears none of them; any other mode clears
// depth and stencil and keeps the colours drawn by earlier cameras. The background's alpha is
// ignored and 1 written.
void Renderer::Impl::Clear(const Camera& camera) {
  DriverTimer gl(driver);
  GLbitfield mask = 0;
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClearFlags::Nothing) mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  // glClear obeys the depth mask: if earlier drawing left it off, the depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  if (mask) glClear(mask);
}

// Draws into whatever target is bound, so the caller binds and clears it first; width and height
// must be that target's, as they set the aspect ratio and the level of detail.
void Renderer::Impl::DrawCamera(World& world, const Camera& camera, int width, int height) {
  render::SceneView view = render::MakeSceneView(camera, width, height);
  LightSetup light = CurrentLightAmong(render::SceneComponents::Of(world).lights().items());
  collector.Collect(world, camera, view, light, list);
  render::MeshPassStats s;
  {
    DriverTimer gl(driver);
    meshPass.Draw(list, view, light, s);
  }
  // Sums over the cameras: a mesh seen by one of two cameras adds one to drawn and one to culled.
  ++stats.cameras;
  stats.drawn += list.drawn;
  stats.culled += list.culled;
  stats.shadows += static_cast<int>(list.shadows.size());
  stats.particles += static_cast<int>(list.particles.size());
  stats.drawCalls += s.drawCalls;
}

void Renderer::DrawFrame(World& world) {
  Impl& r = *impl_;
  if (!r.ready) return;
  r.window->MakeCurrent();
  const int width = r.window->drawableWidth(), height = r.window->drawableHeight();
  if (width <= 0 || height <= 0) return;  // minimised
  std::string error;
  // Without both targets the frame is skipped. warnedTarget is not reset, so this is logged once
  // per Renderer.
  if (!r.frame.Ensure(width, height, r.options.msaaSamples, error) || !r.resolved.Ensure(width, height, 1, error)) {
    if (!r.warnedTarget) Log::Error("renderer: " + error);
    r.warnedTarget = true;
    return;
  }
  // A running total, unlike the other counts, so it is carried over the reset.
  int atlasBuilds = r.stats.atlasBuilds;
  r.stats = {};
  r.stats.atlasBuilds = atlasBuilds;

  // The cameras from the kept lists, not a search of the world.
  std::vector<Camera*>& cameras = r.cameras;
  cameras = render::SceneComponents::Of(world).ActiveCameras();
  // Chosen before disabled cameras are dropped and before sorting, so that it is picked from the
  // same cameras, in the same order, as Camera::Main looks at.
  Camera* mainCamera = Camera::MainAmong(cameras);
  std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
  // Stable, so cameras of equal depth keep their list order from frame to frame and do not swap
  // which one is on top.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  for (Camera* c : cameras) {
    if (c->targetTexture.empty()) continue;
    Impl::TextureSlot& slot = r.textures[c->targetTexture];
    // A size of 0 becomes 1 and 8000 becomes 4096.
    int tw = std::clamp(c->targetWidth, 1, 4096), th = std::clamp(c->targetHeight, 1, 4096);
    // A failure costs only this camera; the others and the screen still draw.
    if (!slot.drawn.Ensure(tw, th, r.options.msaaSamples, error) || !slot.resolved.Ensure(tw, th, 1, error)) {
      Log::Error("renderer: render texture \"" + c->targetTexture + "\": " + error);
      continue;
    }
    slot.drawn.Bind();
    r.Clear(*c);
    r.DrawCamera(world, *c, tw, th);
    DriverTimer gl(r.driver);
    // The UI samples the resolved copy, which has one sample per pixel.
    slot.drawn.BlitTo(slot.resolved);
  }

  {
    DriverTimer gl(r.driver);
    // The texture cameras left their own targets bound, so the frame is bound again before the
    // screen cameras draw.
    r.frame.Bind();
    glClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  bool anyScreenCamera = false;
  for (Camera* c : cameras) {
    if (!c->targetTexture.empty()) continue;
    anyScreenCamera = true;
    r.Clear(*c);
    r.DrawCamera(world, *c, width, height);
  }
  // Said once each time the screen loses its last camera.
  if (!anyScreenCamera && !r.warnedNoCamera) Log::Warn("renderer: no enabled Camera draws to the screen; only the UI is drawn");
  r.warnedNoCamera = !anyScreenCamera;
  // The UI draws into the multisampled frame too: its shapes get smooth edges.
  render::UiFrame ui;
  ui.width = width;
  ui.height = height;
  ui.mainCamera = mainCamera;
  // Uses find, not [], so asking for an unknown name adds no empty slot; 0 is GL's "no texture".
  ui.renderTexture = [&r](const std::string& name) -> unsigned {
    auto it = r.textures.find(name);
    return it == r.textures.end() ? 0u : it->second.resolved.colorTexture();
  };
  render::UiPassStats us{.driver = &r.driver};
  r.uiPass.Draw(world, ui, us);
  r.stats.uiCommands = us.commands;
  r.stats.drawCalls += us.drawCalls;
  r.stats.atlasBuilds += us.atlasBuilds;

  DriverTimer gl(r.driver);
  r.frame.BlitTo(r.resolved);
  r.resolved.BlitToScreen(width, height);
}

void Renderer::Finish() {
  if (!impl_->ready) return;
  impl_->window->MakeCurrent();
  DriverTimer gl(impl_->driver);
  glFinish();
}

// Gives an empty image before the first frame. GL returns the bottom row first, hence
// FromBottomUp.
FrameImage Renderer::LastFrame() const {
  const Impl& r = *impl_;
  if (!r.ready || r.resolved.width() == 0) return {};
  r.window->MakeCurrent();
  return FrameImage::FromBottomUp(r.resolved.width(), r.resolved.height(), r.resolved.ReadPixels());
}

std::string Renderer::SaveScreenshot(const std::string& path) const {
  if (!impl_->ready) return path + ": the renderer is not running";
  return WritePng(LastFrame(), path);
}

}  // namespace bistro
