/*
 * Derives a character's locomotion pose from how far its tracked transform moves each frame, and
 * fades between the normal and action animator layers for upper-body actions. Update feeds a
 * smoothed speed to the skin, while the fades run as coroutines beside it. Both look the skin up
 * on each use, so it can be absent or replaced at run time.
 */
#include "game/items/humanoid_animation_control.h"

#include "engine/core/component_impl.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace bistro {

Transform& HumanoidAnimationControl::Tracked() const {
  Transform* t = tr.Get();
  return t ? *t : transform();
}

void HumanoidAnimationControl::OnEnable() {
  if (!tr) tr = &transform();
  controller = GetComponent<WalkerController>();
  if (WalkerController* c = controller.Get()) {
    // The ids are kept so that OnDisable can remove exactly these listeners; otherwise each
    // re-enable would add another pair.
    landListener_ = c->onLand.Subscribe([this] { OnLanded(); });
    jumpListener_ = c->onJump.Subscribe([this] { OnJumped(); });
  }
}

void HumanoidAnimationControl::OnDisable() {
  if (WalkerController* c = controller.Get()) {
    c->onLand.Unsubscribe(landListener_);
    c->onJump.Unsubscribe(jumpListener_);
  }
  landListener_ = jumpListener_ = 0;
}

// Seeds lastPos so that the first Update does not read the spawn position as a sudden move.
void HumanoidAnimationControl::Start() { SetLastPositionToCurrentPosition(); }

void HumanoidAnimationControl::SetLastPositionToCurrentPosition() { lastPos = Tracked().position(); }

void HumanoidAnimationControl::Update() {
  const float dt = Time::deltaTime;
  const Vector3 pos = Tracked().position();
  // A frame with no elapsed time counts as standing still, which avoids dividing by zero.
  const Vector3 velocity = dt > 0 ? (pos - lastPos) / dt : math::kZero;
  // Halves the gap to the new velocity each frame: from rest to a steady 4 it gives 2, 3, 3.5.
  // This hides single-frame jitter from the pose choice.
  averageVel = 0.5f * velocity + 0.5f * averageVel;
  // Height is dropped, so falling or rising alone does not trigger a walk.
  speed_ = math::Magnitude(Vector3{averageVel.x, 0, averageVel.z});
  if (ISkin* s = skin.Get()) {
    // A skating character below the skate threshold falls through to Walk or Idle, never to Run.
    if (isSkating && speed_ > skateVelocityThreshold)
      s->Skate(speed_);
    else if (!isSkating && speed_ > runVelocityThreshold)
      s->Run(speed_);
    else if (speed_ > kWalkThreshold)
      s->Walk(speed_);
    else
      s->Idle();
  }
  lastPos = pos;
}

void HumanoidAnimationControl::SetLayers(float normal, float action) {
  ISkin* s = skin.Get();
  Animator* a = s ? s->GetAnimator() : nullptr;
  if (!a) return;
  a->SetLayerWeight(kNormalLayer, normal);
  a->SetLayerWeight(kActionLayer, action);
}

Routine HumanoidAnimationControl::SmoothSwitch(bool toAction) {
  float elapsed = 0;
  while (elapsed < kLayerSwitchTime) {
    const float w = elapsed / kLayerSwitchTime;
    if (toAction)
      SetLayers(1 - w, w);
    else
      SetLayers(w, 1 - w);
    co_await NextFrame{};
    elapsed += Time::deltaTime;
  }
  // The loop ends before a weight of exactly 1 is written, so the final weights are set here.
  if (toAction)
    SwitchToActionAnimatorLayer();
  else
    SwitchToNormalAnimatorLayer();
}

void HumanoidAnimationControl::StartAction(const char* trigger) {
  StartCoroutine(kToActionRoutine, SmoothSwitch(true));
  ISkin* s = skin.Get();
  if (Animator* a = s ? s->GetAnimator() : nullptr) a->SetTrigger(trigger);
}

void HumanoidAnimationControl::Hold() { StartAction("Hold"); }

void HumanoidAnimationControl::Eat() { StartAction("Eat"); }

void HumanoidAnimationControl::Sit(bool seated) {
  ISkin* s = skin.Get();
  if (Animator* a = s ? s->GetAnimator() : nullptr) a->SetBool(kSit, seated);
}

void HumanoidAnimationControl::StopUpperBodyAction() { StartCoroutine(kToNormalRoutine, SmoothSwitch(false)); }

void HumanoidAnimationControl::SwitchToNormalAnimatorLayer() { SetLayers(1, 0); }

void HumanoidAnimationControl::SwitchToActionAnimatorLayer() { SetLayers(0, 1); }

void HumanoidAnimationControl::SetSkin(ISkin* newSkin) {
  // A running fade would go on writing its layer weights to the new skin's animator, so both are
  // stopped before the swap.
  StopCoroutine(kToActionRoutine);
  StopCoroutine(kToNormalRoutine);
  skin = newSkin;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::HumanoidAnimationControl)
