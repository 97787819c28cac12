// A drawn frame in memory (RGBA, top row first) and its PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bistro {

struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y), y counted from the top; white outside the image.
  Color At(int x, int y) const;

  // From GL's order (bottom row first).
  static FrameImage FromBottomUp(int width, int height, std::vector<uint8_t> rgbaBottomUp);
};

// Writes an RGB PNG; empty on success, else why not (naming the file).
std::string WritePng(const FrameImage& image, const std::string& path);

}  // namespace bistro
