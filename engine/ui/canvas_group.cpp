/*
 * Holds only the component macro; the CanvasGroup members are defined in the header.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_impl.h"

BISTRO_COMPONENT_IMPL(bistro::ui::CanvasGroup)
