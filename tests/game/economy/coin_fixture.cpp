/*
 * Holds the component implementations of the fixture's two small helper components.
 */
#include "tests/game/economy/coin_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::CoinReporterProbe)
BISTRO_COMPONENT_IMPL(bistro::testing::ConstantWalk)
