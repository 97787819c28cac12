/*
 * Works out where a UI rectangle lies and keeps its anchored position and its Transform's local
 * position in agreement. Sizes come from climbing the parents: rect() asks for the parent's size,
 * which asks the parent's rect(), until a root canvas gives its own size. AnchorReference() turns
 * anchors and pivots into a point in the parent's space, and Sync() uses that point to carry a
 * move from field to Transform or back. Root canvases stay out of Sync() in the getter and setter
 * here.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace bistro::ui {
namespace {

struct Basis {
  Vector2 size{0, 0};
  Vector2 pivot{0.5f, 0.5f};
};

// The rectangle an object gives its children: a root canvas's own, a
// RectTransform's, or (for a plain object) its parent's.
Basis BasisOf(const GameObject& go) {
  if (const Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) {
    const RectTransform* rt = go.GetComponent<RectTransform>();
    return {c->canvasSize(), c->renderMode == RenderMode::ScreenSpaceOverlay || !rt ? Vector2{0.5f, 0.5f} : rt->pivot};
  }
  if (const RectTransform* rt = go.GetComponent<RectTransform>()) return {rt->rect().size(), rt->pivot};
  // A plain object adds no rectangle, so the search climbs on; with no parent left, the size is
  // zero and children get only their sizeDelta.
  if (const Transform* p = go.transform().parent()) return BasisOf(p->gameObject());
  return {};
}

Basis ParentBasis(const RectTransform& rt) {
  const Transform* p = rt.transform().parent();
  return p ? BasisOf(p->gameObject()) : Basis{};
}

}  // namespace

Vector2 ParentRectSize(const RectTransform& rt) { return ParentBasis(rt).size; }

Rect RectTransform::rect() const {
  Vector2 size;
  if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
    size = c->canvasSize();
  } else {
    Vector2 parent = ParentRectSize(*this);
    size = parent * (anchorMax - anchorMin) + sizeDelta;
  }
  Vector2 p = pivot;
  // The pivot here must match the one BasisOf() reports for the same canvas, or children would be
  // anchored to a shifted rectangle.
  if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay)
    p = {0.5f, 0.5f};
  return {-p.x * size.x, -p.y * size.y, size.x, size.y};
}

// For a 200 x 100 parent with a centred pivot, parentMin is (-100, -50). Anchors (0,0)-(1,1) and
// an own pivot of (0.5, 0.5) then give (0, 0); an own pivot of (0, 0) gives (-100, -50).
Vector2 RectTransform::AnchorReference() const {
  Basis parent = ParentBasis(*this);
  Vector2 parentMin = -parent.pivot * parent.size;
  Vector2 aMin = parentMin + anchorMin * parent.size;
  Vector2 aMax = parentMin + anchorMax * parent.size;
  return aMin + (aMax - aMin) * pivot;
}

void RectTransform::Sync(const Vector2& reference) {
  Vector3 local = transform().localPosition();
  Vector2 at{local.x, local.y};
  const bool fieldMoved = anchoredPosition != syncedAnchored_;
  // Before the first sync there is no earlier position to compare with, so a local position other
  // than (0, 0) counts as a move.
  const bool transformMoved = synced_ ? at != syncedLocal_ : (at.x != 0 || at.y != 0);
  if (!driven_ && !fieldMoved && transformMoved) anchoredPosition = at - reference;
  // If neither side moved but the parent was resized, anchoredPosition stays and the Transform
  // follows the new reference.
  Vector2 place = reference + anchoredPosition;
  if (place != at) transform().SetLocalPosition({place.x, place.y, local.z});
  syncedLocal_ = place;
  syncedAnchored_ = anchoredPosition;
  synced_ = true;
  driven_ = false;
}

namespace {
// A root canvas is placed by the layout (screen space) or by its Transform (world space), not by anchors.
bool IsCanvasRoot(const RectTransform& rt) {
  const Canvas* c = rt.GetComponent<Canvas>();
  return c && c->isRootCanvas();
}
}  // namespace

Vector2 RectTransform::GetAnchoredPosition() {
  if (IsCanvasRoot(*this)) {
    Vector3 local = transform().localPosition();
    return {local.x, local.y};
  }
  Sync(AnchorReference());
  return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  anchoredPosition = position;
  if (IsCanvasRoot(*this)) return;
  // Without this, setting the value the field already had at the last sync would not count as a
  // change, and a moved Transform would overwrite it.
  driven_ = true;  // the field wins even before the first layout
  Sync(AnchorReference());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
  const int a = axis == RectAxis::Horizontal ? 0 : 1;
  // Inverts the size formula in rect(): in a 400 wide parent with anchors 0 to 1, a length of 300
  // stores -100.
  sizeDelta[a] = length - ParentRectSize(*this)[a] * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float length) {
  const int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
  const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  anchorMin[axis] = anchorMax[axis] = anchor;
  sizeDelta[axis] = length;
  // The offset runs to the pivot, not the edge: Top with inset 10, length 50 and pivot 0.5 gives
  // -35, so the upper edge lies 10 below the parent's.
  anchoredPosition[axis] = fromEnd ? -inset - length * (1 - pivot[axis]) : inset + length * pivot[axis];
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // Must come before the matrix is read, because the layout may still move the Transform.
  CurrentUiLayout(world());
  Rect r = rect();
  Matrix4x4 m = transform().localToWorldMatrix();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) {
    Vector4 w = m * Vector4(local[i].x, local[i].y, 0, 1);
    corners[i] = {w.x, w.y, w.z};
  }
}

Rect RectTransform::screenRect() const {
  CurrentUiLayout(world());
  return screenRect_;
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::RectTransform)
