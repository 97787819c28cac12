/*
 * Holds only the component's registration; the tip's behaviour is inline in its header.
 */
#include "game/edition/tips_item.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::Orvel::TipsItem)
