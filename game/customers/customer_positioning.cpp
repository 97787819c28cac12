#include "game/customers/customer_positioning.h"

// The layout interface has no code of its own; the variants sit beside it.
