// Canvas: the root of a UI tree.
//
// Screen space (ScreenSpaceOverlay): drawn over the 3D view. The canvas is
// 1080 x 1920 units tall in portrait reference and scales with the screen's
// height: scaleFactor = screen height / referenceResolution.y, and the canvas
// is (screen width / scaleFactor) units wide. The layout places the canvas's
// Transform at the screen centre with that scale, so positions under it are
// screen pixels, bottom-left origin.
//
// World space: a flat rectangle (its RectTransform's sizeDelta, pivot and the
// object's Transform) in the 3D world, drawn by the renderer in perspective. Its
// plane is the Transform's local x-y plane; it reads correctly when its forward
// (+z) points away from the camera (turn it with a look-at-camera behaviour).
//
// Order: canvases draw by sortingOrder (higher on top), then by creation; inside
// a canvas later siblings draw on top. A canvas inside another draws within its
// parent's order unless it sets overrideSorting.
//
// A world canvas with occludedByScene is hidden where the 3D scene stands in
// front of it, as a label lying on the floor is under whoever stands on it;
// other world canvases draw over the scene (bubbles above heads).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public UiBehaviour {
  BISTRO_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;  // a nested canvas draws at its own sortingOrder
  Vector2 referenceResolution{1080, 1920};
  bool occludedByScene = false;  // world space: what stands in front of it hides it

  template <class V>
  void Fields(V& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
    v("referenceResolution", referenceResolution);
    v("occludedByScene", occludedByScene);
  }
  UiKind uiKind() const override { return UiKind::Canvas; }

  // Screen pixels per canvas unit (screen space; 1 for world space).
  float scaleFactor() const;
  // The canvas's size in its own units (the screen's in screen space).
  Vector2 canvasSize() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The screen size of the last layout (the current Screen before any).
  Vector2 layoutScreenSize() const;

  // Lays out the current world's UI now, at the Screen size.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiLayout;
  friend class UiSystem;
  uint64_t serial_ = 0;  // creation order, for canvases of equal sortingOrder
  Vector2 screenSize_{0, 0};
};

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::RenderMode> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::RenderMode, const char*>>& Table();
};
}  // namespace bistro
