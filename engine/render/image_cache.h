// Picture files for sprites and raw images, loaded once into GL textures
// (by path under the asset roots). A file that cannot be read is reported
// once and reads as no texture; the caller draws its stand-in.
#pragma once

#include <map>
#include <string>

namespace bistro::render {

class ImageCache {
 public:
  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The texture of an asset file ("ui/logo.png"); 0 when it cannot be loaded.
  unsigned Texture(const std::string& assetPath);
  void Release();

 private:
  std::map<std::string, unsigned> textures_;  // 0: tried and failed
};

}  // namespace bistro::render
