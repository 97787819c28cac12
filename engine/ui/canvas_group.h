// CanvasGroup: settings for a whole subtree. Alpha multiplies the alpha of
// everything drawn below (nested groups multiply); interactable false makes
// every Selectable below non-interactable; blocksRaycasts false lets touches pass
// through the subtree's graphics. ignoreParentGroups starts afresh here.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

class CanvasGroup final : public UiBehaviour {
  BISTRO_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
  UiKind uiKind() const override { return UiKind::CanvasGroup; }
};

}  // namespace bistro::ui
