// The saved-pile keys of a station: "LVL" + the current level number + the
// name of the object that carries the station's upgrade pad. A station not
// yet under a pad uses its own object's name.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace bistro {

std::string StationSavePrefix(const Component& station);

// Whether the station's own upgrade step is the pad's current one. With no
// pad (or no way to ask it yet) every station is current.
bool StationIsCurrentUpgrade(const Component& station);

}  // namespace bistro
