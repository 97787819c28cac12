/*
 * Holds the BISTRO_COMPONENT_IMPL lines for the shared asset-test components, once for all the
 * tests that include their header.
 */
#include "tests/engine/assets/test_components.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::Pile)
BISTRO_COMPONENT_IMPL(bistro::testing::Station)
BISTRO_COMPONENT_IMPL(bistro::testing::Probe)
