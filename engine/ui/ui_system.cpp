/*
 * Keeps one laid-out UI frame and answers hit tests from it. The input phase marks that frame
 * stale and then lets the first event system run; a query that finds it stale has UiLayout refill
 * frame_, and later queries reuse the result. Raycast reads the stored batches but checks
 * candidates against the live objects, which can change or vanish after a layout.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_layout.h"

namespace bistro::ui {
namespace {

Vector2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }
// The size a layout at the Screen's size records (at least one pixel each way).
Vector2 LaidOutSize() { return glm::max(ScreenSize(), Vector2{1, 1}); }

// Inside a convex quad (either winding); a quad with no area holds nothing.
bool InQuad(const Vector2& p, const Vector2 q[4]) {
  // Holds the first nonzero cross product; a later one of opposite sign puts the point outside.
  // For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50 four times, while
  // (15,5) gives 50 and then -50.
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = q[i];
    const Vector2& b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;  // on this edge's line: inside as far as it goes
    if (sign == 0)
      sign = cross;
    else if ((cross > 0) != (sign > 0))
      return false;
  }
  // Cross product of the diagonals, twice the signed area. A quad collapsed to a point gives zero
  // for every edge and would otherwise pass the loop.
  float area = (q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[3].x - q[1].x) * (q[2].y - q[0].y);
  return area != 0;
}

bool HasRaycaster(ObjectId canvasId) {
  auto* c = dynamic_cast<Canvas*>(Object::Find(canvasId));
  if (!c) return false;
  auto* r = c->GetComponent<GraphicRaycaster>();
  return r && r->isActiveAndEnabled();
}

}  // namespace

void UiSystem::OnPhase(FramePhase phase, World&) {
  if (phase != FramePhase::Input) return;
  // Must come before Process, so that a hit test made while handling input lays out afresh instead
  // of using last frame's rectangles.
  stale_ = true;
  if (EventSystem* es = eventSystem()) es->Process();
}

void UiSystem::Layout(const Vector2& screenSize) {
  stale_ = false;  // before the pass: whatever it calls sees it under way, not missing
  UiLayout::Run(*this, screenSize, frame_);
  ++layouts_;
}

void UiSystem::SetProjection(Projection projection) {
  if (!projection) {
    projector_ = nullptr;
    return;
  }
  projector_ = [p = std::move(projection)] { return p; };
}

bool UiSystem::current() const { return frame_.serial != 0 && !stale_; }

void UiSystem::EnsureLayout() {
  if (!current()) Layout(ScreenSize());
}

std::vector<RaycastResult> UiSystem::Raycast(const Vector2& point, const Canvas* onlyCanvas) {
  // Compares with the clamped size: a 0 x 0 Screen is recorded as 1 x 1, and comparing the raw
  // size would force a layout on every call.
  if (!current() || frame_.screenSize != LaidOutSize()) Layout(ScreenSize());
  std::vector<RaycastResult> hits;
  for (size_t b = frame_.batches.size(); b-- > 0;) {
    const UiBatch& batch = frame_.batches[b];
    if (onlyCanvas) {
      if (batch.canvas != onlyCanvas->id() && batch.rootCanvas != onlyCanvas->id()) continue;
    } else if (!HasRaycaster(batch.canvas) && !HasRaycaster(batch.rootCanvas)) {
      continue;
    }
    auto* canvas = dynamic_cast<Canvas*>(Object::Find(batch.canvas));
    for (size_t i = batch.items.size(); i-- > 0;) {
      const UiItem& item = batch.items[i];
      if (!item.onScreen || !item.blocksRaycasts) continue;
      if (Object::Find(item.graphic) != item.graphicPtr) continue;  // destroyed since the layout
      Graphic* g = item.graphicPtr;
      // The flags are read live, but the quad is the one stored by the layout.
      if (!g->raycastTarget || !g->isActiveAndEnabled() || !InQuad(point, item.screen)) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.canvas = canvas;
      r.sortingOrder = batch.sortingOrder;
      // An index within its own batch, so depths from different batches do not compare.
      r.depth = static_cast<int>(i);
      r.screenPosition = point;
      hits.push_back(r);
    }
  }
  return hits;
}

void UiSystem::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) { std::erase(canvases_, canvas); }

// Adding again keeps the existing place, so the front entry, which handles the input, does not
// change.
void UiSystem::Add(EventSystem* es) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), es) == eventSystems_.end()) eventSystems_.push_back(es);
}

void UiSystem::Remove(EventSystem* es) { std::erase(eventSystems_, es); }

}  // namespace bistro::ui
