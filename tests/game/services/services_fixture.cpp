/*
 * Implements FakeBridge's component support in one source file, since several tests include its
 * header.
 */
#include "tests/game/services/services_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::FakeBridge)
