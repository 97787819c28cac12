/*
 * Keeps FixedInput's component implementation in one source file, outside the shared header.
 */
#include "tests/engine/motion/motion_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::FixedInput)
