/*
 * Reads pixels from a frame, turns bottom-up rows into top-first order and writes the result as a
 * PNG. Unusable input to FromBottomUp yields an empty image, which WritePng reports as an error
 * instead of writing a file.
 */
#include "engine/render/frame_image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace bistro {

Color FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

FrameImage FrameImage::FromBottomUp(int width, int height, std::vector<uint8_t> rgbaBottomUp) {
  FrameImage image;
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < static_cast<size_t>(width) * height * 4) return image;
  image.width = width;
  image.height = height;
  image.rgba = std::move(rgbaBottomUp);
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from both ends inward: with 5 rows, y takes 0 and 1, and the middle row 2 stays
  // where it is.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &image.rgba[y * row];
    uint8_t* b = &image.rgba[(height - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

std::string WritePng(const FrameImage& image, const std::string& path) {
  if (image.empty()) return path + ": no frame has been drawn yet";
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  // Copies three of every four bytes, so the frame's alpha does not reach the file.
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
    std::copy_n(&image.rgba[i * 4], 3, &rgb[i * 3]);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3))
    return path + ": cannot write the PNG file";
  return {};
}

}  // namespace bistro
