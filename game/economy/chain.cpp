#include "game/economy/chain.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

void Chain::Unlock() {
  GameObject* joint = unlockJoint.Get();
  Rigidbody* body = joint ? joint->GetComponent<Rigidbody>() : nullptr;
  if (body) {
    body->isKinematic = false;
    body->constraints = RigidbodyConstraints::None;
  }
  for (const Ref<GameObject>& blocker : unlockColliders)
    if (GameObject* g = blocker.Get()) world().Destroy(g);
  if (body) StartCoroutine("PushAway", PushAway(transform().forward() * kImpulse));
}

Routine Chain::PushAway(Vector3 impulse) {
  // The physics world takes the freed body in at its next step; a push before that is lost.
  co_await WaitForFixedUpdate{};
  if (GameObject* joint = unlockJoint.Get())
    if (auto* body = joint->GetComponent<Rigidbody>()) body->AddForce(impulse, ForceMode::Impulse);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Chain)
