#include "game/items/stack_item.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

void StackItem::Awake() { collider = GetComponent<Collider>(); }

void StackItem::DisableCollider() {
  if (Collider* c = collider.Get()) c->SetEnabled(false);
}

void StackItem::EnableCollider() {
  if (Collider* c = collider.Get()) c->SetEnabled(true);
}

// The collider comes back once the latest move into the slot is over: a call still
// pending from an earlier move (which would turn it on mid-flight) is cancelled.
void StackItem::DelayedEnableCollider(float delay) {
  CancelInvoke("EnableCollider");
  Invoke("EnableCollider", delay, &StackItem::EnableCollider);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::StackItem)
