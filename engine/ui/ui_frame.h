// The result of one layout pass: every drawn graphic in draw order, grouped by
// the canvas it draws in. The draw list and the hit tests read it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace bistro::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class LayoutGroup;
class Selectable;
class Text;

enum class UiGraphicKind { Image, RawImage, Text, Other };

// What the layout needs of an object's components, found once and kept while
// the object's component list stays the same (the ids say so).
struct UiNodeParts {
  ObjectId object;
  std::vector<ObjectId> signature;
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  LayoutGroup* layout = nullptr;
  Text* text = nullptr;
  Image* image = nullptr;
  std::vector<Selectable*> controls;
  std::vector<std::pair<Graphic*, UiGraphicKind>> graphics;
  uint64_t seen = 0;  // the last pass that visited it
};

struct UiItem {
  ObjectId graphic;                // checked before use: the graphic may be gone since the pass
  Graphic* graphicPtr = nullptr;
  UiGraphicKind kind = UiGraphicKind::Other;
  Matrix4x4 toGroup{1.0f};         // the element's own units (relative to its pivot) to its group's space
  Rect local;                      // the element's rectangle in its own units
  Vector2 quad[4];                 // corners in group space: bottom-left, top-left, top-right, bottom-right
  Vector2 screen[4];               // corners on the screen (pixels), when known
  bool onScreen = false;
  float alpha = 1;                 // canvas-group alpha above
  bool blocksRaycasts = true;
};

struct UiBatch {
  ObjectId canvas;                 // the canvas it draws in (a root, or a nested one with overrideSorting)
  ObjectId rootCanvas;
  bool worldSpace = false;
  int sortingOrder = 0;
  uint64_t serial = 0;
  Matrix4x4 toWorld{1.0f};         // group space to world space (identity for screen space: group space is pixels)
  std::vector<UiItem> items;
};

struct UiFrame {
  std::vector<UiBatch> batches;    // draw order: world-space canvases, then screen-space ones, each by sortingOrder
  Vector2 screenSize{0, 0};
  uint64_t serial = 0;             // 0: never laid out
};

}  // namespace bistro::ui
