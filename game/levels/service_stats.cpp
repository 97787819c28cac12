/*
 * Finds or creates the world's totals object and caches it between calls.
 */
#include "game/levels/service_stats.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

ServiceStats& ServiceStats::Of(World& world) {
  ServiceStats* s = found_.Get();
  // One cache serves all worlds, so a hit must also belong to this one.
  if (!s || &s->world() != &world || s->gameObject().isDestroyed()) {
    s = world.FindOrCreate<ServiceStats>("ServiceStats");
    found_ = s;
  }
  return *s;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ServiceStats)
