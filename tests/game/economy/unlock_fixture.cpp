/*
 * Keeps the implementation macros of the fixture's probe and marker components in one source file.
 */
#include "tests/game/economy/unlock_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::TutorialProbe)
BISTRO_COMPONENT_IMPL(bistro::testing::WaiterHintProbe)
BISTRO_COMPONENT_IMPL(bistro::testing::UnloaderHintProbe)
BISTRO_COMPONENT_IMPL(bistro::testing::StreamersMark)
