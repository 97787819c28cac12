// RectTransform: the rectangle of a UI object, beside its Transform.
//
// The UI hierarchy is the Transform hierarchy. A rectangle is placed in its
// parent's rectangle by anchors (fractions of the parent: min and max corner),
// a pivot (the fraction of its own rectangle that sits at the anchored
// position), the anchored position (offset of the pivot from the anchor
// reference point) and sizeDelta (its size minus the anchors' span). With
// anchorMin == anchorMax the size is sizeDelta; with anchors (0,0)-(1,1) and
// sizeDelta (0,0) it fills the parent.
//
// The layout (ui_layout.h) keeps the Transform in step: the Transform's local
// position is always the anchor reference point plus anchoredPosition, so
// Transform positions of a screen-space canvas's objects are screen pixels
// (bottom-left origin) and tweens may move either one:
//   - moving the Transform (SetPosition, SetParent keeping the world position, a
//     move tween) changes anchoredPosition to match at the next layout, or at
//     once for whoever reads GetAnchoredPosition();
//   - writing anchoredPosition (the field or SetAnchoredPosition) moves the
//     Transform; when both changed, anchoredPosition wins.
// The Transform's rotation and local scale apply to the rectangle and its children.
// Sizes and positions are in the units of the canvas (screen pixels divided by
// the canvas's scaleFactor); a square 2 x r pixels wide is sizeDelta 2 r / scaleFactor.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform final : public UiBehaviour {
  BISTRO_COMPONENT(RectTransform)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
  UiKind uiKind() const override { return UiKind::RectTransform; }

  // The rectangle in its own units, relative to its pivot (x, y are the bottom-left corner).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }

  // Corners in world space: bottom-left, top-left, top-right, bottom-right. For a
  // screen-space canvas these are screen pixels (z = 0). Laid out first if this
  // frame's layout is not there yet.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The rectangle on the screen in pixels (bounds of the corners), as of this
  // frame's layout (laid out first if it is not there yet); world-space canvases
  // need the renderer's projection (UiSystem). Empty when the object is not under
  // an active canvas.
  Rect screenRect() const;
  bool laidOut() const { return layoutSerial_ != 0; }

  // anchoredPosition, taking in a move of the Transform made since the last layout.
  Vector2 GetAnchoredPosition();
  // Sets anchoredPosition and moves the Transform to match at once.
  void SetAnchoredPosition(const Vector2& position);
  // Keeps the anchors and makes the rectangle `size` units long on `axis`.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one edge of the parent, `inset` units in, `size` long.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The reference point of the anchors in the parent's rectangle, relative to the
  // parent's pivot (local position = this + anchoredPosition).
  Vector2 AnchorReference() const;

 private:
  friend class UiLayout;
  // What the layout last wrote, to tell who moved since: the Transform or the field.
  Vector2 syncedAnchored_{0, 0};
  Vector2 syncedLocal_{0, 0};
  bool synced_ = false;
  bool driven_ = false;  // placed by a layout group in this pass: its fields win
  // Results of the last layout.
  Rect screenRect_;
  uint64_t layoutSerial_ = 0;
  void Sync(const Vector2& reference);
};

// The rectangle size a parent gives its children (the canvas's own size for a canvas root).
Vector2 ParentRectSize(const RectTransform& rt);

}  // namespace bistro::ui
