// Key names as the game writes them ("Escape", "T", "W", "UpArrow"). Lookups
// ignore case and accept a few aliases ("Esc", "Up", "Enter"); a name that is
// no key at all is refused so that a typo is reported instead of never firing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bistro {

// The canonical spelling of a key ("escape" -> "Escape", "up" -> "UpArrow"), or none.
std::optional<std::string> CanonicalKeyName(std::string_view name);

}  // namespace bistro
