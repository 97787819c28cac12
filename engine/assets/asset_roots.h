// Where asset files are found: extra roots (--assets DIR) before the built-in one.
// In each root a name is looked up as it is, then under prefabs/ (templates).
// Asset names are relative paths without extension ("Levels/Level1"); a name
// that climbs out of its root ("..") or is absolute is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bistro {

class AssetRoots {
 public:
  // The built-in assets/ folder: $BISTRO_ASSETS, else the one beside the program's source tree.
  static std::string BuiltIn();
  static void SetBuiltIn(const std::string& dir);
  static void AddExtra(const std::string& dir);  // searched before the built-in root, newest last
  static void ClearExtra();
  static const std::vector<std::string>& Extra();

  // The file for `name` + `extension` in the first root that has it.
  static std::optional<std::string> Resolve(const std::string& name, const std::string& extension = ".json");
  static bool IsSafeName(const std::string& name);
};

}  // namespace bistro
