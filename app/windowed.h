#pragma once

#include <optional>

#include "app/session.h"

namespace bistro::app {

// Plays the session in a window until it is closed (or --seconds/--frames pass, or a
// --screenshot is written, or a --script ends). nullopt when no window can be opened:
// the caller then runs headless.
std::optional<int> RunWindowed(Session& session);

}  // namespace bistro::app
