// Text files shipped in the asset folders, by a name such as "/config.txt".
// The name must stay inside the asset roots: an absolute path after the one
// leading slash, a ".." part or a missing extension is refused.
#pragma once

#include <optional>
#include <string>

namespace bistro {

// The file's text; none (and one warning) when the name is refused or unreadable,
// none without a warning when no root has the file.
std::optional<std::string> ReadAssetText(const std::string& name);

}  // namespace bistro
