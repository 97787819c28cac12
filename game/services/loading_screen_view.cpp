/*
 * Copies the loading controller's progress to the fill of the bar image in LateUpdate, doing
 * nothing while either reference is empty.
 */
#include "game/services/loading_screen_view.h"

#include "engine/core/component_impl.h"

#include <algorithm>

namespace bistro {

void LoadingScreenView::LateUpdate() {
  if (LoadingController* controller = _controller.Get()) UpdateTimer(controller->LoadingProgress());
}

void LoadingScreenView::UpdateTimer(float progress) {
  if (ui::Image* bar = _loadingBar.Get()) bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LoadingScreenView)
