// RVLoadingSprite: the loading look of a video button. Each time it is enabled
// or its button is pressed it stops its spin, remembers the image's own sprite
// and colour (once) and straightens the image; with HandleInteractivity the
// button stays non-interactive until a video is reported ready. This edition
// reports no readiness to buttons (the readiness check is empty), so a scene
// leaves HandleInteractivity off on buttons that must stay pressable.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace bistro {

class RVLoadingSprite final : public Component {
  BISTRO_COMPONENT(RVLoadingSprite)
 public:
  static constexpr float kCheckDelay = 0.1f;

  ui::Sprite LoadingSprite;
  Ref<ui::Image> DefaultImage;
  Ref<ui::Button> RVButton;
  bool HandleInteractivity = false;

  template <class V>
  void Fields(V& v) {
    v("LoadingSprite", LoadingSprite);
    v("DefaultImage", DefaultImage);
    v("RVButton", RVButton);
    v("HandleInteractivity", HandleInteractivity);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Prepare();
  void CheckReady();
  // A video became ready: the button looks and works as usual again.
  void OnRewardedVideoReady();

  bool subscribed() const { return _suscribed; }

 private:
  void StopSpin();

  bool _suscribed = false;
  bool savedDefault_ = false;
  ui::Sprite defaultSprite_;
  Color defaultColor_{1, 1, 1, 1};
};

}  // namespace bistro
