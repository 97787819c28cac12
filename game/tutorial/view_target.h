// ViewTarget: lends the restaurant camera (the rig's SmoothFollow) to another
// object for a moment and hands it back to the main character smoothly.
//
// View(target, seconds): the rig follows `target` with smoothing time
// 1 - moveSpeed; after `seconds` it follows the main character again with
// 1 - moveBackSpeed, and once the rig has caught up (within 0.1 of where it
// is heading, on the ground plane) the start smoothing time is back. While
// such an automatic view runs, View(target) and ViewOriginal() (a patience
// badge held and let go) are ignored.
//
// The rig frames whole rooms, so "caught up" is measured against the rig's
// own goal, not against the character's position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/motion/smooth_follow.h"
#include "game/tutorial/view_target_link.h"

namespace bistro {

class ViewTarget final : public Component, public IViewTarget {
  BISTRO_COMPONENT(ViewTarget)
 public:
  static constexpr float kCaughtUp = 0.1f;

  Ref<SmoothFollow> smoothPosition;
  Ref<Transform> startTarget;
  float startSmoothDampTime = 0.2f;
  float moveSpeed = 0.5f;
  float moveBackSpeed = 0.5f;
  bool isAutoView = false;
  Ref<Transform> originalTarget;
  float originalSmoothDampTime = 0.2f;

  template <class V>
  void Fields(V& v) {
    v("smoothPosition", smoothPosition);
    v("startTarget", startTarget);
    v("startSmoothDampTime", startSmoothDampTime, kNonNegative);
    v("moveSpeed", moveSpeed);
    v("moveBackSpeed", moveBackSpeed);
    v("isAutoView", isAutoView);
    v("originalTarget", originalTarget);
    v("originalSmoothDampTime", originalSmoothDampTime, kNonNegative);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void View(Transform* target) override;
  void View(Transform* target, float viewTime) override;
  void ViewOriginal() override;
  // Seconds left of the automatic view's look (0 once it is heading back).
  float lookLeft() const { return lookLeft_; }
  bool returning() const { return returning_; }

 private:
  void ReturnToPlayer();
  static float Smoothing(float speed);
  float lookLeft_ = 0;
  bool returning_ = false;
};

}  // namespace bistro
