/*
 * Emits the component code for the fixture's TriggerLog and Mover once.
 */
#include "tests/engine/physics/physics_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::TriggerLog)
BISTRO_COMPONENT_IMPL(bistro::testing::Mover)
