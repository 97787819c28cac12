// WalkerController: walks a character's rigid body in the direction of a
// two-axis input at movementSpeed.
//
// The body. A dynamic body (the usual case) is driven by its velocity: every
// physics step the horizontal velocity becomes input x movementSpeed (the
// input's length clamped to 1), so Bullet's contacts stop it at walls and
// slide it along them, and nothing walks through a static collider. The
// walker turns the model, not the body: it freezes the body's rotation.
// A kinematic body is moved with MovePosition instead; it pushes what it meets
// and walls do not stop it.
//
// The ground. The object's origin is its feet. A ray from just above the feet
// looks for ground (colliders that queries see, on groundLayers) within
// groundCheckDistance below them. While standing, the body's gravity is off
// and it is held on the ground, so floor friction never slows the walk; in the
// air the body's own gravity setting applies. Landing and jumping raise
// onLand and onJump. The Bullet ground plane is not seen by queries: on it the
// body just falls onto it and walks with floor friction.
//
// Switched off (component disabled), the walker stops the body's horizontal
// motion and gives the body back its gravity setting.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/motion/character_input.h"
#include "engine/motion/motion_event.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

class WalkerController final : public Component {
  BISTRO_COMPONENT(WalkerController)
 public:
  float movementSpeed = 5;             // metres per second at full input
  float jumpSpeed = 0;                 // upward speed of a jump; 0: never jumps
  float groundCheckDistance = 0.1f;    // ground this far below the feet still counts as standing
  int groundLayers = Physics::kAllLayers;
  Ref<Rigidbody> body;                 // this object's body when none is set
  Ref<ICharacterInput> input;          // this object's input source when none is set

  template <class V>
  void Fields(V& v) {
    v("movementSpeed", movementSpeed, kNonNegative);
    v("jumpSpeed", jumpSpeed, kNonNegative);
    v("groundCheckDistance", groundCheckDistance, kNonNegative);
    v("groundLayers", groundLayers);
    v("body", body);
    v("input", input);
  }

  MotionEvent onLand;
  MotionEvent onJump;

  static constexpr float kProbeLift = 0.3f;  // the ground ray starts this far above the feet

  // The velocity the input asks for this step (horizontal; zero without input).
  Vector3 DesiredVelocity() const;
  bool isGrounded() const { return grounded_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void FindParts();
  bool ProbeGround(const Vector3& feet, float& gap) const;

  bool grounded_ = false;
  bool groundKnown_ = false;  // false until the first step after enabling
  bool bodyGravity_ = true;   // the body's own setting, given back when switched off
  bool holdsGravity_ = false;
  bool frozeBody_ = false;
};

}  // namespace bistro
