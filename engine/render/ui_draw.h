// Turns the UI's renderer-agnostic draw list into ImGui draw commands
// (internal to the renderer; ImGui types are only named, never included).
#pragma once

#include <array>
#include <memory>

struct ImFont;
struct ImDrawList;

namespace bistro {
class World;
struct DriverWork;
}

namespace bistro::render {

class GlyphSet;
class ImageCache;
class SpriteCache;
class UiOcclusion;
struct UiFrame;

struct FontSet {
  std::array<std::array<ImFont*, 2>, 2> faces{};  // [regular, bold][small, large]
  std::array<float, 2> ems{};                     // pixels per em of each size
  bool hasBold = false;
  float lineHeightEm = 1.2f;
};

struct UiDrawState;  // this frame's UI draw list

struct UiDrawInput {
  World& world;
  const UiFrame& frame;
  const FontSet& fonts;
  GlyphSet& glyphs;
  std::shared_ptr<UiDrawState> state;  // the last frame's, if any: its storage is used again
};

// Every text of the loaded UI, shown or not (the atlas's first build).
void GatherUiTexts(World& world, GlyphSet& glyphs);
// Builds this frame's UI draw list and notes the characters of its texts.
void PrepareUiDraw(UiDrawInput& input);
// Marks the stencil for the world canvases hidden behind the scene (ui_occlusion.h).
// Returns the GL draw calls made; their time goes to `driver` when given.
int MarkOccludedUiGroups(UiDrawInput& input, UiOcclusion& occlusion, DriverWork* driver = nullptr);
// Adds the draw list to `out`; returns the number of commands drawn.
int EmitUiDraw(UiDrawInput& input, ImageCache& images, SpriteCache& sprites, ImDrawList* out);

}  // namespace bistro::render
