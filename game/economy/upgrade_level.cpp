/*
 * Registers the component; its data and field list are in the header.
 */
#include "game/economy/upgrade_level.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::UpgradeLevel)
