#include "game/monetization/booster_holder.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"

namespace bistro {

void BoosterHolder::Awake() {
  // Each restaurant load brings a holder; the newest serves and the one kept
  // from before goes, so reloads do not pile up copies.
  if (BoosterHolder* old = Instance.Get(); old && old != this) world().Destroy(&old->gameObject());
  Instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoosterHolder)
