/*
 * Turns a name into a path through AssetRoots and reads the whole file as bytes. The name is
 * checked before the lookup, and each failure comes back as an empty optional.
 */
#include "game/edition/asset_text.h"

#include <fstream>
#include <sstream>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"

namespace bistro {

std::optional<std::string> ReadAssetText(const std::string& name) {
  std::string relative = name;
  if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);  // "/config.txt": from the root
  const size_t dot = relative.find_last_of('.');
  const size_t slash = relative.find_last_of('/');
  // The last dot has to belong to the file name: "a.b/c" has its dot at 1, before the slash at 3,
  // and is refused, as is ".txt" with its dot at 0.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0 ||
      !AssetRoots::IsSafeName(relative.substr(0, dot))) {
    Log::Warn("asset text \"" + name + "\": not a file name inside the asset folders");
    return std::nullopt;
  }
  std::optional<std::string> path = AssetRoots::Resolve(relative.substr(0, dot), relative.substr(dot));
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on text, not on in, so it passes and gives an empty string.
  if (!in.good() && !in.eof()) {
    Log::Warn("asset text \"" + name + "\": cannot read " + *path);
    return std::nullopt;
  }
  return text.str();
}

}  // namespace bistro
