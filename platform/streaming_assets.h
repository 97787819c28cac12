// Text files the game reads from its asset folders by an absolute-looking path
// ("/config.txt", "/legal/privacy.txt"): the path is taken from the top of the
// asset folders (the extra ones first, then the built-in assets/), as the
// loading screen and the policy pages ask for them.
//
// A path that climbs out of the asset folders (".."), names a folder, holds a
// backslash or a NUL, or a file larger than kMaxStreamingAssetBytes is refused
// with a reason; nothing outside the asset folders is ever opened.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace bistro {

inline constexpr std::size_t kMaxStreamingAssetBytes = 1 << 20;

// The file's text, or none with `why` set (when given).
std::optional<std::string> ReadStreamingAsset(const std::string& path, std::string* why = nullptr);

}  // namespace bistro
