// Renderer: draws a world into the window with OpenGL 3.3 core.
//
// Each frame (DrawFrame): cameras that draw into render textures first, then
// the screen cameras in ascending depth, each drawing the active MeshRenderers
// it sees (lit, with blob shadows, see-through shapes, particles); then the
// world-space texts and the screen-space UI with Dear ImGui's draw lists and
// the CJK font. The frame is drawn off screen (multisampled), kept for
// screenshots, and copied to the window; Window::Present shows it.
//
// The program either calls DrawFrame(world) itself after World::Step, or adds
// a RenderSystem (render_system.h), which draws during the frame's Draw phase.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/driver_work.h"
#include "engine/render/frame_image.h"
#include "engine/render/material_library.h"

namespace bistro {

class World;
class Window;

struct RendererOptions {
  int msaaSamples = 4;
  std::string fontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  int fontFace = 2;               // Simplified Chinese in the Noto CJK collection
  std::string materialsFile;      // empty: "data/materials" among the asset roots
};

struct RenderStats {
  int cameras = 0;
  int drawn = 0;       // mesh instances drawn
  int culled = 0;      // outside every camera's view
  int shadows = 0;
  int particles = 0;
  int drawCalls = 0;   // GL draw calls: the meshes' (instanced), the shadows', the particles' and the UI's
  int uiCommands = 0;
  int atlasBuilds = 0;  // font atlas builds so far
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs the window open (its GL context current). Empty on success, else why it cannot draw.
  std::string Init(Window& window, const RendererOptions& options = {});
  // Frees everything (also done by the destructor); best before the window closes.
  void Shutdown();
  bool ready() const;

  void DrawFrame(World& world);
  // Waits until the GL has finished drawing (benchmarks time whole frames).
  void Finish();

  // The last drawn frame as a PNG; empty on success, else why not.
  std::string SaveScreenshot(const std::string& path) const;
  FrameImage LastFrame() const;

  const RenderStats& stats() const;
  // The time inside the GL calls that draw and show the frames (draws, clears, blits, the
  // UI's draw data, Finish, the window's swap), summed over every frame (driver_work.h).
  DriverWork& driverWork();
  // Problems found in data files the renderer reads (materials): one message each, already logged.
  const std::vector<std::string>& assetErrors() const;
  const MaterialLibrary& materials() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bistro
