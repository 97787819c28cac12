/*
 * Borrows the smooth-follow component to look at something else, then gives it back to the main
 * player. The timed View counts down in Update, calls ReturnToPlayer and restores the saved
 * damping once the follower has caught up. The untimed View and ViewOriginal form a manual pair,
 * which does nothing while a timed view is running.
 */
#include "game/tutorial/view_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/items/main_player.h"

namespace bistro {

// Higher speed means less damping time: 0.25 gives 0.75, and 1 or more gives 0.
float ViewTarget::Smoothing(float speed) { return std::max(0.0f, 1.0f - speed); }

void ViewTarget::Awake() {
  if (!smoothPosition.Get()) smoothPosition = GetComponent<SmoothFollow>();
  if (!IViewTarget::Instance.Get()) IViewTarget::Instance = this;
}

void ViewTarget::OnDestroy() {
  if (IViewTarget::Instance.Get() == this) IViewTarget::Instance = nullptr;
}

void ViewTarget::Start() {
  if (const SmoothFollow* follow = smoothPosition.Get()) {
    startTarget = follow->target;
    startSmoothDampTime = follow->smoothDampTime;
  }
}

void ViewTarget::View(Transform* target, float viewTime) {
  SmoothFollow* follow = smoothPosition.Get();
  if (!follow || !target) return;
  // A view started during another must not save the borrowed settings as the ones to restore.
  if (!isAutoView) {
    startTarget = follow->target;
    startSmoothDampTime = follow->smoothDampTime;
  }
  isAutoView = true;
  returning_ = false;
  follow->target = target;
  follow->smoothDampTime = Smoothing(moveSpeed);
  lookLeft_ = std::max(0.0f, viewTime);
}

void ViewTarget::ReturnToPlayer() {
  lookLeft_ = 0;
  SmoothFollow* follow = smoothPosition.Get();
  MainPlayer* main = MainPlayer::Instance.Get();
  if (!follow || !main) return;
  follow->target = &main->transform();
  follow->smoothDampTime = Smoothing(moveBackSpeed);
  returning_ = true;
}

void ViewTarget::Update() {
  if (!isAutoView) return;
  // The countdown crosses zero once, so the return starts once. A viewTime of 0 never enters it,
  // and the view lasts until ReturnToPlayer is called.
  if (lookLeft_ > 0 && (lookLeft_ -= Time::deltaTime) <= 0) ReturnToPlayer();
  if (!returning_) return;
  SmoothFollow* follow = smoothPosition.Get();
  if (!follow) return;
  const Vector3 here = follow->transform().position(), goal = follow->Goal();
  // Height is ignored; the return damping stays until the follower is within kCaughtUp.
  if (std::hypot(here.x - goal.x, here.z - goal.z) > kCaughtUp) return;
  follow->smoothDampTime = startSmoothDampTime;
  isAutoView = false;
  returning_ = false;
}

void ViewTarget::View(Transform* target) {
  SmoothFollow* follow = smoothPosition.Get();
  if (isAutoView || !follow || !target) return;
  originalTarget = follow->target;
  originalSmoothDampTime = follow->smoothDampTime;
  follow->target = target;
  follow->smoothDampTime = Smoothing(moveSpeed);
}

void ViewTarget::ViewOriginal() {
  SmoothFollow* follow = smoothPosition.Get();
  MainPlayer* main = MainPlayer::Instance.Get();
  if (isAutoView || !follow || !main) return;
  follow->target = &main->transform();
  follow->smoothDampTime = originalSmoothDampTime;
  originalTarget = nullptr;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ViewTarget)
