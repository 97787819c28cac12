/*
 * Checks that pixels read bottom row first end up top row first, and that a written PNG decodes to
 * the same bytes.
 */
#include "engine/render/frame_image.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

namespace bistro {
namespace {

TEST(FrameImageTest, GlRowsAreTurnedTopFirst) {
  // Two rows, bottom row red, top row blue, as glReadPixels gives them.
  std::vector<uint8_t> gl = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  FrameImage image = FrameImage::FromBottomUp(2, 2, gl);
  EXPECT_EQ(image.At(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(image.At(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image.At(5, 0), Color{}) << "outside reads white";
  // A 2 x 2 RGBA image needs 2 * 2 * 4 = 16 bytes; three bytes give an empty image, not a partly
  // filled one.
  EXPECT_TRUE(FrameImage::FromBottomUp(2, 2, {1, 2, 3}).empty()) << "too few bytes";
}

TEST(FrameImageTest, PngsHoldThePixelsAndFailuresNameTheFile) {
  FrameImage image = FrameImage::FromBottomUp(3, 1, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255});
  std::string path = ::testing::TempDir() + "frame_image_test.png";
  ASSERT_EQ(WritePng(image, path), "");
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  // Decoded to three channels, pixel 1 starts at byte 3 (red 40) and pixel 2 ends at byte 8 (blue
  // 90).
  EXPECT_EQ(p[3], 40);
  EXPECT_EQ(p[8], 90);
  stbi_image_free(p);
  EXPECT_NE(WritePng(image, "/nonexistent/x.png").find("/nonexistent/x.png"), std::string::npos);
  EXPECT_NE(WritePng(FrameImage{}, path).find("no frame"), std::string::npos);
}

}  // namespace
}  // namespace bistro
