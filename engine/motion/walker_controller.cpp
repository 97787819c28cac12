/*
 * Turns two-axis input into a rigid body's velocity, once per physics step. FixedUpdate probes the
 * ground, settles the vertical speed from a jump, the ground gap or gravity, writes the velocity
 * and then raises the events. The body's gravity flag is borrowed meanwhile: bodyGravity_ keeps
 * its own setting and holdsGravity_ tells whether there is one to give back.
 */
#include "engine/motion/walker_controller.h"

#include <cmath>
#include <limits>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace bistro {

namespace {

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

constexpr float kRisingSpeed = 0.01f;  // m/s upward: the body is leaving the ground, not standing

}  // namespace

void WalkerController::FindParts() {
  if (!body) body = GetComponent<Rigidbody>();
  if (!input) input = GetComponent<ICharacterInput>();
  Rigidbody* rb = body.Get();
  // Done once, so constraints that other code changes later are not overwritten on the next
  // enable.
  if (rb && !frozeBody_) {
    rb->constraints |= RigidbodyConstraints::FreezeRotation;
    frozeBody_ = true;
  }
}

void WalkerController::Awake() { FindParts(); }

void WalkerController::OnEnable() {
  FindParts();
  groundKnown_ = false;
  grounded_ = false;
  if (Rigidbody* rb = body.Get()) {
    bodyGravity_ = rb->useGravity;
    holdsGravity_ = true;
  }
}

void WalkerController::OnDisable() {
  Rigidbody* rb = body.Get();
  if (!rb || !holdsGravity_) return;
  holdsGravity_ = false;
  rb->useGravity = bodyGravity_;
  if (!rb->isKinematic) {
    Vector3 v = rb->velocity();
    rb->SetVelocity({0, v.y, 0});
  }
}

Vector3 WalkerController::DesiredVelocity() const {
  ICharacterInput* in = input.Get();
  if (!in) return math::kZero;
  const ICharacterInput::Axes axes = in->GetMovementInput();
  Vector3 dir{Finite(axes.horizontal), 0, Finite(axes.vertical)};
  return math::ClampMagnitude(dir, 1.0f) * Finite(movementSpeed);
}

bool WalkerController::ProbeGround(const Vector3& feet, float& gap) const {
  RaycastHit hit;
  if (!Physics::Raycast(feet + math::kUp * kProbeLift, -math::kUp, kProbeLift + std::max(0.0f, groundCheckDistance),
                        hit, groundLayers))
    return false;
  // With a lift of 0.3, a hit at 0.35 gives a gap of 0.05, which a 0.02 s step closes at -2.5 m/s.
  // A hit at 0.25 gives -0.05: the feet are below the surface.
  gap = hit.distance - kProbeLift;
  return true;
}

void WalkerController::FixedUpdate() {
  Rigidbody* rb = body.Get();
  if (!rb) return;
  const float dt = Time::fixedDeltaTime;
  const Vector3 wish = DesiredVelocity();
  if (rb->isKinematic) {
    if (wish != math::kZero) rb->MovePosition(rb->position() + wish * dt);
    return;
  }
  // Reached when the body was set after OnEnable, which then had no gravity setting to save.
  if (!holdsGravity_) {
    bodyGravity_ = rb->useGravity;
    holdsGravity_ = true;
  }

  Vector3 v = rb->velocity();
  float gap = std::numeric_limits<float>::infinity();
  const bool wasGrounded = grounded_;
  // The speed test comes first: just after a jump the feet are still within the ray's reach and
  // would count as grounded again.
  grounded_ = v.y <= kRisingSpeed && ProbeGround(rb->position(), gap);

  ICharacterInput* in = input.Get();
  bool jumped = false;
  if (grounded_ && jumpSpeed > 0 && in && in->IsJumpKeyPressed()) {
    v.y = jumpSpeed;
    grounded_ = false;
    jumped = true;
  } else if (grounded_) {
    // Held on the ground: down onto it when it is below the feet, never into it.
    v.y = gap > 0 && dt > 0 ? -gap / dt : std::max(0.0f, v.y);
  }
  rb->useGravity = grounded_ ? false : bodyGravity_;
  rb->SetVelocity({wish.x, v.y, wish.z});

  // The first step after enabling only learns the ground state, so a character that starts on the
  // floor raises no onLand.
  const bool known = groundKnown_;
  groundKnown_ = true;
  if (jumped) onJump.Raise();
  if (known && grounded_ && !wasGrounded) onLand.Raise();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::WalkerController)
