/*
 * Turns an asset path into a GL texture and remembers the outcome per path, failures included.
 * Texture finds the file, decodes it to RGBA, flips its rows and uploads it with mipmaps. The map
 * owns the texture names: Release deletes them and empties it, so a later request loads afresh.
 * Loading and releasing need a current GL context, and so does the destructor while textures are
 * held.
 */
#include "engine/render/image_cache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"

namespace bistro::render {

ImageCache::~ImageCache() { Release(); }

void ImageCache::Release() {
  for (auto& [path, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
  textures_.clear();
}

unsigned ImageCache::Texture(const std::string& assetPath) {
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  // This inserts a 0 and keeps a reference to it, so the early returns below leave the failure on
  // record and glGenTextures writes straight into the map.
  unsigned& texture = textures_[assetPath];
  std::filesystem::path p(assetPath);
  // "ui/logo.png" is split into "ui/logo" and ".png" for the lookup.
  std::string stem = (p.parent_path() / p.stem()).generic_string();
  auto file = AssetRoots::Resolve(stem, p.extension().string());
  if (!file) {
    Log::Warn("renderer: picture \"" + assetPath + "\" is not in the asset folders; drawing its shapes instead");
    return texture;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file->c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Warn("renderer: cannot read picture " + *file + ": " + stbi_failure_reason());
    return texture;
  }
  // GL's rows go bottom up.
  std::vector<unsigned char> flipped(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * w * 4], pixels + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(pixels);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The rows are packed without padding. This setting belongs to the context and stays in force
  // after the call.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace bistro::render
