// The layout pass: every RectTransform's rectangle for a given screen size,
// after layout groups have placed their children, with the Transforms kept in
// step (see rect_transform.h). Runs when something asks for this frame's
// rectangles (see ui_system.h); call LayoutUi after changing the UI when
// something must see the new rectangles in the same frame.
#pragma once

#include "engine/core/world.h"
#include "engine/ui/ui_frame.h"

namespace bistro::ui {

class UiSystem;

// Lays out the world's UI for a screen of `width` x `height` pixels.
const UiFrame& LayoutUi(World& world, int width, int height);
// The same at the Screen's size.
const UiFrame& LayoutUi(World& world);
// This frame's layout at the Screen's size: laid out now only if there is none yet.
const UiFrame& CurrentUiLayout(World& world);

class UiLayout {
 public:
  static void Run(UiSystem& system, const Vector2& screenSize, UiFrame& out);

 private:
  class Pass;
};

}  // namespace bistro::ui
