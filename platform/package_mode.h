// The package mode of the settings file as the distribution SDK's package
// configuration value "PackageMode" spells it: "none" -> "0", "common" -> "1",
// "sucai" -> "2", "cheat" -> "3"; a value of digits passes through as it is.
#pragma once

#include <optional>
#include <string>

namespace bistro {

// None for any other text (the caller warns and answers "").
std::optional<std::string> PackageModeValue(const std::string& packageMode);

}  // namespace bistro
