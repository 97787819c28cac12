// The UI as a list of drawing commands for the renderer (no graphics API here).
//
// Groups come in drawing order: first world-space canvases (to be drawn in the
// 3D view through `toWorld`), then screen-space canvases (over everything), each
// by sortingOrder; commands within a group are in drawing order (later on top).
// A group's space is screen pixels with the origin at the bottom-left (y up) for
// screen space, and the canvas's own units for world space (x right, y up on the
// canvas plane; toWorld takes them into the world).
//
// Colours are final: the graphic's colour x its button tint x the canvas-group
// alpha above it. Fully transparent commands, and groups with nothing to draw, are left out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text_anchor.h"

namespace bistro::ui {

enum class UiCommandKind { Sprite, RawImage, Text };

struct UiTextRunCommand {
  std::string text;      // UTF-8, one line's piece
  Vector2 position;      // top-left corner of the run's box, in group space
  Vector2 size;          // width and line height, in group units
  float fontSize = 0;    // in group units (pixels for screen space)
  Color color;
  bool bold = false;
};

struct UiDrawCommand {
  UiCommandKind kind = UiCommandKind::Sprite;
  Vector2 corners[4];    // bottom-left, top-left, top-right, bottom-right, in group space
  Rect bounds;           // axis-aligned bounds of the corners
  float rotation = 0;    // degrees counter-clockwise of the element's x axis (0 for most)
  Color color;
  const GameObject* object = nullptr;  // the graphic's object (valid until the end of the frame)

  // Sprite: the registry's sprite (none: a plain rectangle) with fill settings.
  const SpriteDef* sprite = nullptr;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  // RawImage: a texture by name and the part of it shown (x, y, width, height in 0..1).
  std::string texture;
  Vector4 uvRect{0, 0, 1, 1};

  // Text: its runs, already broken into lines and aligned inside `corners`.
  std::vector<UiTextRunCommand> runs;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct UiDrawGroup {
  bool worldSpace = false;
  bool occluded = false;  // world space: hidden where the scene stands in front (Canvas::occludedByScene)
  Matrix4x4 toWorld{1.0f};
  int sortingOrder = 0;
  const GameObject* canvasObject = nullptr;  // valid until the end of the frame
  // The canvas object's path, for messages (worked out when asked).
  std::string canvasPath() const { return canvasObject ? canvasObject->Path() : std::string(); }
  std::vector<UiDrawCommand> commands;
};

struct UiDrawList {
  Vector2 screenSize{0, 0};
  std::vector<UiDrawGroup> groups;
  int commandCount() const;
};

// Lays out the world's UI for a screen of `width` x `height` pixels and lists what to draw.
// Keep Screen (InputFeed::SetScreenSize) at the same size, so hit tests agree with the picture.
UiDrawList BuildUiDrawList(World& world, int width, int height);
// The same into `out`, reusing its storage (a renderer keeps one list from frame to frame).
void BuildUiDrawList(World& world, int width, int height, UiDrawList& out);

}  // namespace bistro::ui
