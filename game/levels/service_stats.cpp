#include "game/levels/service_stats.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::ServiceStats)
