/*
 * Converts screen measurements into canvas units, finds the outermost canvas of a nest, and keeps
 * a canvas listed with the UiSystem while it is enabled. In screen space canvasSize divides by
 * scaleFactor, and both start from layoutScreenSize, so they agree on one screen size.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace bistro {

const std::vector<std::pair<ui::RenderMode, const char*>>& EnumNames<ui::RenderMode>::Table() {
  static const std::vector<std::pair<ui::RenderMode, const char*>> t = {
      {ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {ui::RenderMode::WorldSpace, "WorldSpace"}};
  return t;
}

namespace ui {
namespace {
// Zero marks a canvas that has no number yet, so the first one handed out is 1.
uint64_t nextSerial = 0;
}

Vector2 Canvas::layoutScreenSize() const {
  if (screenSize_.x > 0 && screenSize_.y > 0) return screenSize_;
  return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  const float reference = referenceResolution.y > 0 ? referenceResolution.y : 1920.0f;
  // A screen 960 pixels high with reference 1920 gives 0.5; the floor keeps canvasSize from
  // dividing by zero at height 0.
  return std::max(1e-6f, layoutScreenSize().y / reference);
}

Vector2 Canvas::canvasSize() const {
  if (renderMode == RenderMode::WorldSpace) {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->sizeDelta : Vector2{100, 100};
  }
  return layoutScreenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // There is no early exit, so a farther enabled canvas replaces a nearer one.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

void Canvas::ForceUpdateCanvases() {
  if (World* w = World::Current()) LayoutUi(*w);
}

void Canvas::Awake() {
  if (serial_ == 0) serial_ = ++nextSerial;
}

void Canvas::OnEnable() {
  // Whichever of Awake and OnEnable runs first numbers the canvas; enabling it again keeps that
  // number.
  if (serial_ == 0) serial_ = ++nextSerial;
  world().GetSystem<UiSystem>().Add(this);
}

void Canvas::OnDisable() {
  if (UiSystem* s = world().FindSystem<UiSystem>()) s->Remove(this);
}

}  // namespace ui
}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ui::Canvas)
