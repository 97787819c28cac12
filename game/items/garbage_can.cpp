/*
 * Flies a discarded item into the bin with a two-part tween, then destroys it.
 */
#include "game/items/garbage_can.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace bistro {

void GarbageCan::Dump(StackItem* stackItem) {
  if (!stackItem) return;
  stackItem->DisableCollider();
  stackItem->layoutTween.Kill();  // its last slot move would fight the flight
  Transform& item = stackItem->transform();
  // Read once, so the flight keeps this target even if the bin moves.
  const Vector3 bin = transform().position();
  Ref<GameObject> doomed(&stackItem->gameObject());
  // For a bin at height 0 the item peaks at 3 after 0.15 s and is destroyed at about 0.25 s.
  tween::NewSequence(stackItem->gameObject())
      .Append(tween::Move(item, bin + Vector3{0, kRise, 0}, kRiseTime).SetEase(Ease::InSine))
      .Append(tween::Move(item, bin, kFallTime).SetEase(Ease::OutSine))
      .OnComplete([doomed] {
        if (GameObject* g = doomed.Get()) g->world().Destroy(g);
      });
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::GarbageCan)
