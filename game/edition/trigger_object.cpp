/*
 * Passes trigger entries on to subscribers, and looks up a button once on waking.
 */
#include "game/edition/trigger_object.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bistro::Orvel {

void TriggerObject::OnTriggerEnter(Collider& other) {
  // The copy also survives a listener that disables this object and so clears the list.
  const auto listeners = onTriggerEnter_;  // a listener may subscribe more
  for (const Listener& l : listeners) l(transform(), other);
}

void CheckRewardButtonReady::Awake() { btn_ = gameObject().GetComponent<ui::Button>(); }

}  // namespace bistro::Orvel

BISTRO_COMPONENT_IMPL(bistro::Orvel::TriggerObject)
BISTRO_COMPONENT_IMPL(bistro::Orvel::CheckRewardButtonReady)
