/*
 * Holds FakeTable's component implementation, kept out of the header that tests include.
 */
#include "tests/app/bot_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::FakeTable)
