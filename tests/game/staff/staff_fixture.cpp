#include "tests/game/staff/staff_fixture.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::FakeOrderStation)
BISTRO_COMPONENT_IMPL(bistro::testing::FakeWaiterPad)
