/*
 * Supplies the out-of-line component code that RawImage's header leaves open.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::ui::RawImage)
