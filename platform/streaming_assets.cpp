/*
 * Finds a file by relative name in the asset folders and returns its bytes whole. The name is
 * checked before it is joined to a root, and the size before anything is read. Each failure
 * returns none, with the reason in `why` when the caller passed one; on success `why` is left
 * untouched.
 */
#include "platform/streaming_assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/assets/asset_roots.h"

namespace bistro {

std::optional<std::string> ReadStreamingAsset(const std::string& path, std::string* why) {
  auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // Drops one leading slash, so "/a/b.txt" and "a/b.txt" name the same file.
  const std::string name = !path.empty() && path[0] == '/' ? path.substr(1) : path;
  if (!AssetRoots::IsSafeName(name)) return refuse("\"" + path + "\" is not a path inside the asset folders");
  // The roots as AssetRoots searches them (the newest extra one first), without its templates folder.
  std::vector<std::string> roots(AssetRoots::Extra().rbegin(), AssetRoots::Extra().rend());
  roots.push_back(AssetRoots::BuiltIn());
  std::optional<std::string> file;
  for (const std::string& root : roots) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::path(root) / name;
    // The first match wins, so an extra root hides a built-in file of the same name. Folders and
    // lookup errors just move the search on.
    if (std::filesystem::is_regular_file(p, ec)) {
      file = p.string();
      break;
    }
  }
  if (!file) return refuse("\"" + path + "\" is not in the asset folders");
  std::error_code ec;
  const auto size = std::filesystem::file_size(*file, ec);
  if (ec) return refuse(*file + ": cannot be read");
  // A file of exactly the limit is still accepted.
  if (size > kMaxStreamingAssetBytes)
    return refuse(*file + ": larger than " + std::to_string(kMaxStreamingAssetBytes) + " bytes");
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file marks `text` as failed, not `in`, so it returns an empty string and isn't
  // refused.
  if (!in) return refuse(*file + ": cannot be read");
  return text.str();
}

}  // namespace bistro
