/*
 * Expands the component implementation macro for Recorder in one source file.
 */
#include "tests/engine/core/recorder.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::testing::Recorder)
