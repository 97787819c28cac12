/*
 * Asks for a current layout before combining colour, tint and visibility.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/ui_layout.h"

namespace bistro::ui {

Color Graphic::drawnColor() const {
  CurrentUiLayout(world());
  return LaidOutColor();
}

}  // namespace bistro::ui
