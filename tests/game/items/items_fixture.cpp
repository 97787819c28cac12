/*
 * Supplies the component definitions for the fixture header's two test components.
 */
#include "tests/game/items/items_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::TestMainPlayer)
BISTRO_COMPONENT_IMPL(bistro::testing::PoseRecorder)
