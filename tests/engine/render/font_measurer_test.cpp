/*
 * Checks text widths and line heights against the real font file that RendererOptions names, so
 * the fixture skips when it is not installed. The measurer under test gets the regular face, no
 * bold face and a glyph set, and measuring has two results to check: the size it returns and the
 * characters it adds to the set.
 */
#include "engine/render/font_measurer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/renderer.h"

namespace bistro::render {
namespace {

class FontMeasurerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = RendererOptions{}.fontFile;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (fonts-noto-cjk)";
    auto face = std::make_shared<FontFace>();
    ASSERT_EQ(face->Load(path, RendererOptions{}.fontFace), "");
    regular = face;
    glyphs = std::make_shared<GlyphSet>();
    // Clears what a new set already reports as changed, so that changed() can turn true later
    // through measuring alone.
    glyphs->TakeChanges();
  }
  std::shared_ptr<const FontFace> regular;
  std::shared_ptr<GlyphSet> glyphs;
};

TEST_F(FontMeasurerTest, IdeographsAreOneEmAndLatinNarrower) {
  FontMeasurer m(regular, nullptr, glyphs);
  EXPECT_NEAR(m.Measure("汉堡店", 40, false).x, 120, 0.5);
  float latin = m.Measure("abc", 40, false).x;
  EXPECT_GT(latin, 40);
  EXPECT_LT(latin, 100);
  EXPECT_NEAR(m.Measure("abc", 80, false).x, latin * 2, 1e-3) << "widths scale with the size";
  EXPECT_FLOAT_EQ(m.Measure("", 40, false).x, 0);
  EXPECT_NEAR(m.LineHeight(40), 40 * regular->lineHeightEm(), 1e-4);
  EXPECT_GT(regular->lineHeightEm(), 1.0f);
}

TEST_F(FontMeasurerTest, MeasuringNotesTheCharactersForTheAtlas) {
  FontMeasurer m(regular, nullptr, glyphs);
  m.Measure("顾客", 40, false);
  EXPECT_TRUE(glyphs->changed());
  EXPECT_TRUE(glyphs->Contains(U'顾'));
}

TEST_F(FontMeasurerTest, BoldWithoutABoldFaceIsAlittleWider) {
  FontMeasurer m(regular, nullptr, glyphs);
  // The extra width is kFakeBoldEm times the size once for the whole string, although two
  // characters are measured.
  EXPECT_NEAR(m.Measure("金币", 50, true).x - m.Measure("金币", 50, false).x, FontMeasurer::kFakeBoldEm * 50, 1e-3);
}

TEST(FontFaceTest, MissingFilesAndFacesAreReported) {
  FontFace f;
  EXPECT_NE(f.Load("/nonexistent/font.ttc", 0).find("/nonexistent/font.ttc"), std::string::npos);
  EXPECT_FALSE(f.loaded());
  const std::string path = RendererOptions{}.fontFile;
  if (std::filesystem::exists(path)) {
    EXPECT_NE(f.Load(path, 99).find("no face 99"), std::string::npos);
  }
}

}  // namespace
}  // namespace bistro::render
