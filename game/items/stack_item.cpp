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

void StackItem::DelayedEnableCollider(float delay) { Invoke("EnableCollider", delay, &StackItem::EnableCollider); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::StackItem)
