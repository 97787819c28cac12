/*
 * Keeps a video button's image and pressability in step with its loading state. Awake() fills
 * references the scene left empty from components on the same object and hooks the click. Enabling
 * and clicking both lead to Prepare(), and OnRewardedVideoReady() is the way back to the saved
 * look.
 */
#include "game/monetization/rv_loading_sprite.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace bistro {

void RVLoadingSprite::Awake() {
  if (!RVButton) RVButton = GetComponent<ui::Button>();
  if (!DefaultImage) DefaultImage = GetComponent<ui::Image>();
  if (ui::Button* b = RVButton.Get()) {
    Ref<RVLoadingSprite> self(this);
    b->onClick.AddListener([self] {
      if (RVLoadingSprite* s = self.Get()) s->Prepare();
    });
  }
}

void RVLoadingSprite::OnEnable() { Prepare(); }

// Readiness news would come from the publisher SDK; nothing subscribes in this edition.
void RVLoadingSprite::OnDisable() { _suscribed = false; }

void RVLoadingSprite::StopSpin() {
  if (ui::Image* image = DefaultImage.Get()) tween::Kill(image->transform());
}

void RVLoadingSprite::Prepare() {
  // A tween still running on the image could overwrite the rotation set below, so it is killed
  // first.
  StopSpin();
  if (ui::Image* image = DefaultImage.Get()) {
    // Saved on the first pass alone, so later calls cannot replace the look that
    // OnRewardedVideoReady() restores.
    if (!savedDefault_) {
      defaultSprite_ = image->sprite;
      defaultColor_ = image->color;
      savedDefault_ = true;
    }
    image->transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
  }
  if (HandleInteractivity)
    if (ui::Button* b = RVButton.Get()) b->interactable = false;
  Invoke("CheckReady", kCheckDelay, &RVLoadingSprite::CheckReady);
}

void RVLoadingSprite::CheckReady() {}

void RVLoadingSprite::OnRewardedVideoReady() {
  _suscribed = false;
  if (HandleInteractivity)
    if (ui::Button* b = RVButton.Get()) b->interactable = true;
  if (ui::Image* image = DefaultImage.Get()) {
    if (savedDefault_) {
      image->sprite = defaultSprite_;
      image->color = defaultColor_;
    }
    image->transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
  }
  StopSpin();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RVLoadingSprite)
