/*
 * Turns an asset name into a file path by trying a list of root folders in turn. The roots live in
 * one process-wide state that the setters change and Resolve reads afresh on each call, so a root
 * added later affects the next lookup. Resolve refuses a name that fails IsSafeName before it
 * touches the disk.
 */
#include "engine/assets/asset_roots.h"

#include <cstdlib>
#include <filesystem>

namespace bistro {
namespace {

struct Roots {
  std::string builtIn;
  std::vector<std::string> extra;
};
Roots& State() {
  static Roots r;
  return r;
}

}  // namespace

std::string AssetRoots::BuiltIn() {
  Roots& r = State();
  if (!r.builtIn.empty()) return r.builtIn;
  if (const char* env = std::getenv("BISTRO_ASSETS"); env && *env) return env;
#ifdef BISTRO_SOURCE_ASSETS
  return BISTRO_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

void AssetRoots::SetBuiltIn(const std::string& dir) { State().builtIn = dir; }
void AssetRoots::AddExtra(const std::string& dir) { State().extra.push_back(dir); }
void AssetRoots::ClearExtra() { State().extra.clear(); }
const std::vector<std::string>& AssetRoots::Extra() { return State().extra; }

bool AssetRoots::IsSafeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return false;
  // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
  for (const auto& part : std::filesystem::path(name))
    if (part == ".." || part == ".") return false;
  return true;
}

std::optional<std::string> AssetRoots::Resolve(const std::string& name, const std::string& extension) {
  if (!IsSafeName(name)) return std::nullopt;
  // Reversed, so after AddExtra("a") and AddExtra("b") the order is b, a, built-in.
  std::vector<std::string> roots(State().extra.rbegin(), State().extra.rend());
  roots.push_back(BuiltIn());
  // Templates live under prefabs/: "Stations/Cooker" is prefabs/Stations/Cooker.json,
  // while "Levels/Level1" and "scenes/Loading" sit at the root.
  for (const std::string& root : roots) {
    for (const char* folder : {"", "prefabs/"}) {
      std::filesystem::path p = std::filesystem::path(root) / (folder + name + extension);
      // With the error code, a path that cannot be examined counts as no match instead of
      // throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
  }
  return std::nullopt;
}

}  // namespace bistro
