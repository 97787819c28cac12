// The 2D layer of a frame, through Dear ImGui's draw lists: world-space texts
// (placed by the main camera), then the screen-space UI, with the CJK font.
//
// The glyph atlas holds ASCII, Latin-1 and every character of the UI's texts:
// all of them are gathered on the first frame, and a text with new characters
// (drawn or measured) makes the atlas rebuild before the next drawing, at most
// once per frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/driver_work.h"

namespace bistro {
class Camera;
class World;
}  // namespace bistro

namespace bistro::render {

struct UiFrame {
  int width = 0;   // pixels
  int height = 0;
  const Camera* mainCamera = nullptr;
  std::function<unsigned(const std::string&)> renderTexture;  // GL texture of a render texture by name; 0 if none
};

struct UiPassStats {
  int commands = 0;
  int drawCalls = 0;  // ImGui's draw commands: one per run of triangles with one texture
  int atlasBuilds = 0;
  DriverWork* driver = nullptr;      // if set, gets the time of the GL calls that draw
};

class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Needs the GL context current. Installs the font's text measurer for the UI.
  bool Init(const std::string& fontFile, int faceIndex, std::string& error);
  void Release();
  // Draws into the bound framebuffer.
  void Draw(World& world, const UiFrame& frame, UiPassStats& stats);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bistro::render
