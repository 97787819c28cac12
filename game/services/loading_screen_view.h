// LoadingScreenView: the loading bar, a filled image whose fill follows the
// controller's progress every frame, after the frame's routines (so the frame
// that asks for the next scene shows the bar full).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/services/loading_controller.h"

namespace bistro {

class LoadingScreenView final : public Component {
  BISTRO_COMPONENT(LoadingScreenView)
 public:
  Ref<ui::Image> _loadingBar;
  Ref<LoadingController> _controller;

  template <class V>
  void Fields(V& v) {
    v("_loadingBar", _loadingBar);
    v("_controller", _controller);
  }

  void LateUpdate() override;
  // The bar's fill, clamped to 0..1.
  void UpdateTimer(float progress);
};

}  // namespace bistro
