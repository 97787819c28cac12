// HumanoidAnimationControl: the locomotion and upper-body animation of a
// walking character (the cook; customers use it to eat).
//
// Locomotion, every frame: the velocity measured from the movement since the
// last frame is averaged (half the new one, half the old), and its horizontal
// speed picks the skin's pose: on skates, Skate above skateVelocityThreshold;
// otherwise Run above runVelocityThreshold; otherwise Walk above 0.1 and Idle
// below.
//
// Upper body: Hold and Eat fire their trigger and blend to the action layer
// (2), StopUpperBodyAction blends back to the normal layer (1), each over
// 0.3 s. Both blends may run at once (the later-started one writes last each
// frame); a new skin stops both.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/motion/walker_controller.h"
#include "game/items/humanoid_animation_control_link.h"
#include "game/skins/skin_link.h"

namespace bistro {

class HumanoidAnimationControl final : public Component, public IHumanoidAnimationControl {
  BISTRO_COMPONENT(HumanoidAnimationControl)
 public:
  Ref<WalkerController> controller;  // on the same object, found when enabled
  Ref<Transform> tr;                 // whose movement counts; this object's
  float runVelocityThreshold = 6;
  float skateVelocityThreshold = 2;
  Vector3 lastPos{0, 0, 0};
  Vector3 averageVel{0, 0, 0};
  Ref<ISkin> skin;
  bool isSkating = false;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("tr", tr);
    v("runVelocityThreshold", runVelocityThreshold);
    v("skateVelocityThreshold", skateVelocityThreshold);
    v("lastPos", lastPos);
    v("averageVel", averageVel);
    v("skin", skin);
    v("isSkating", isSkating);
  }

  static constexpr float kWalkThreshold = 0.1f;
  static constexpr float kLayerSwitchTime = 0.3f;
  static constexpr int kNormalLayer = 1;
  static constexpr int kActionLayer = 2;
  static constexpr const char* kToActionRoutine = "SwitchToActionLayer";
  static constexpr const char* kToNormalRoutine = "SwitchToNormalLayer";
  static constexpr const char* kSit = "Sit";  // the skin's animator bool: seated (legs forward)

  void Hold() override;
  void Eat();
  void Sit(bool seated);
  void StopUpperBodyAction() override;
  void SwitchToNormalAnimatorLayer();
  void SwitchToActionAnimatorLayer();
  void SetSkin(ISkin* newSkin);
  void SetLastPositionToCurrentPosition();
  // The horizontal speed of the averaged velocity, as of the last frame.
  float speed() const { return speed_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  Routine SmoothSwitch(bool toAction);
  void SetLayers(float normal, float action);
  void StartAction(const char* trigger);
  Transform& Tracked() const;
  // The controller's events: subscribed while enabled; nothing in the game reacts to them.
  void OnLanded() {}
  void OnJumped() {}

  float speed_ = 0;
  int landListener_ = 0;
  int jumpListener_ = 0;
};

}  // namespace bistro
