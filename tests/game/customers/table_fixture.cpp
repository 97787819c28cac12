/*
 * Expands the engine's component implementation macro once for each of four test component types.
 */
#include "tests/game/customers/table_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::StarMark)
BISTRO_COMPONENT_IMPL(bistro::testing::FakeViewTarget)
BISTRO_COMPONENT_IMPL(bistro::testing::FakeTutorial)
BISTRO_COMPONENT_IMPL(bistro::testing::FakeOrderListener)
