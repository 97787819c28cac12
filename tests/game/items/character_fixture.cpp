/*
 * Expands the component implementation macro once each for FakePad and FakeTipsPad.
 */
#include "tests/game/items/character_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::FakePad)
BISTRO_COMPONENT_IMPL(bistro::testing::FakeTipsPad)
