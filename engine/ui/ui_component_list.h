// The UI components, for the registry that lets files name them:
//   RegisterUiComponents(ComponentRegistry::Global());
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace bistro::ui {

// The registry's type is a template parameter, so this header needs no registry header and accepts
// any class with a member template Add<T>(). The word `template` after the dot is required because
// that type is dependent: without it the `<` would be read as less-than. A new component needs
// both its include above and a line here.
template <class Registry>
void RegisterUiComponents(Registry& registry) {
  registry.template Add<RectTransform>();
  registry.template Add<Canvas>();
  registry.template Add<CanvasGroup>();
  registry.template Add<GraphicRaycaster>();
  registry.template Add<EventSystem>();
  registry.template Add<Image>();
  registry.template Add<RawImage>();
  registry.template Add<Text>();
  registry.template Add<Button>();
  registry.template Add<Toggle>();
  registry.template Add<Slider>();
  registry.template Add<GridLayoutGroup>();
  registry.template Add<HorizontalLayoutGroup>();
  registry.template Add<VerticalLayoutGroup>();
}

}  // namespace bistro::ui
