// CookSkin: the model the cook is built with, and the skin it wears until the
// skin collection exists. It drives its animator's "State" and speed for the
// locomotion poses and shows or hides its roller skates and magnet prop.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/items/roller_skate.h"
#include "game/skins/skin_link.h"

namespace bistro {

class CookSkin final : public Component, public ISkin {
  BISTRO_COMPONENT(CookSkin)
 public:
  Ref<Animator> animator;
  Ref<RollerSkate> leftRollerSkate;
  Ref<RollerSkate> rightRollerSkate;
  Ref<GameObject> magnet;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("leftRollerSkate", leftRollerSkate);
    v("rightRollerSkate", rightRollerSkate);
    v("magnet", magnet);
  }

  static constexpr const char* kState = "State";
  enum State { kIdle = 0, kWalk = 1, kRun = 2, kSkate = 3 };
  static constexpr float kWalkSpeedScale = 0.55f;

  Animator* GetAnimator() const override { return animator.Get(); }
  void Idle() override { Pose(kIdle, 1); }
  void Walk(float speed) override { Pose(kWalk, speed * kWalkSpeedScale); }
  void Run(float speed) override { Pose(kRun, speed); }
  void Skate(float speed) override { Pose(kSkate, speed); }
  void EnableRollerSkates() override { ShowSkates(true); }
  void DisableRollerSkates() override { ShowSkates(false); }
  void SetRollerSkateLevel(int level) override;
  void EnableMagnet() override { ShowMagnet(true); }
  void DisableMagnet() override { ShowMagnet(false); }

 private:
  void Pose(int state, float speed);
  void ShowSkates(bool shown);
  void ShowMagnet(bool shown);
};

}  // namespace bistro
