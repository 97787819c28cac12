// TurnTowardVelocity: turns a transform (a character's model, or the pivot
// above it) about the vertical axis to face the direction its character moves.
//
// The velocity is the body's (on this object or above it), or, without one,
// how far this object moved since the last frame. Below minSpeed the heading
// is kept, so a character that stops keeps facing where it went.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

class TurnTowardVelocity final : public Component {
  BISTRO_COMPONENT(TurnTowardVelocity)
 public:
  Ref<Transform> target;   // what turns; this object's transform when none is set
  Ref<Rigidbody> body;     // whose velocity counts; found on this object or above when none is set
  float turnSpeed = 900;   // degrees per second; 0 or less turns at once
  float minSpeed = 0.1f;   // metres per second, horizontal

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("body", body);
    v("turnSpeed", turnSpeed);
    v("minSpeed", minSpeed);
  }

  // The horizontal velocity the turn follows this frame.
  Vector3 Velocity() const;

  void OnEnable() override;
  void Update() override;

 private:
  Vector3 lastPos_{0, 0, 0};
  Vector3 moved_{0, 0, 0};  // per second, measured when there is no body
};

}  // namespace bistro
