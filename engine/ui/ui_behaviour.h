// The common base of the UI components: the layout pass tells them apart with
// one cast and a kind instead of one cast per type.
#pragma once

#include "engine/core/component.h"

namespace bistro::ui {

enum class UiKind { RectTransform, Canvas, CanvasGroup, Graphic, Selectable, LayoutGroup, Raycaster };

class UiBehaviour : public Component {
 public:
  virtual UiKind uiKind() const = 0;
};

}  // namespace bistro::ui
