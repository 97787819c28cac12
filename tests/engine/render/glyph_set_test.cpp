/*
 * Checks which characters a glyph set takes in from UTF-8 text. Add returns how many were new,
 * TakeChanges clears the changed flag, and Ranges lists the set as inclusive first and last pairs
 * closed by a zero.
 */
#include "engine/render/glyph_set.h"

#include <gtest/gtest.h>

namespace bistro::render {
namespace {

TEST(GlyphSetTest, StartsWithAsciiAndLatinAndNotesOnlyNewCharacters) {
  GlyphSet g;
  EXPECT_TRUE(g.Contains(U'A'));
  EXPECT_TRUE(g.Contains(U'é'));
  EXPECT_TRUE(g.Contains(0xFFFD));
  EXPECT_FALSE(g.Contains(U'汉'));
  g.TakeChanges();
  EXPECT_EQ(g.Add("Level 3"), 0);
  EXPECT_FALSE(g.changed());
  // 汉, 堡 and 店 are new; the space is already there and the second 汉 and 堡 are duplicates, which
  // leaves 3.
  EXPECT_EQ(g.Add("汉堡 汉堡店"), 3);
  EXPECT_TRUE(g.changed());
  EXPECT_TRUE(g.Contains(U'店'));
  g.TakeChanges();
  EXPECT_EQ(g.Add("堡店"), 0);
  EXPECT_FALSE(g.changed());
}

TEST(GlyphSetTest, BrokenTextAndCharactersBeyondTheAtlasAddNothing) {
  GlyphSet g;
  g.TakeChanges();
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {{"\xff\xfe", "malformed bytes read as the replacement glyph, already present"},
               {"\xF0\x9F\x8D\x94", "an emoji outside the basic plane"},
               {"\x01\x02\n\t", "control characters"}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.Add(c.text), 0) << c.why;
    EXPECT_FALSE(g.changed()) << c.why;
  }
}

TEST(GlyphSetTest, RangesRunInOrderAndEndWithZero) {
  GlyphSet g;
  g.Add("丁七丂");  // U+4E01, U+4E03, U+4E02: one run
  std::vector<uint16_t> r = g.Ranges();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r.back(), 0);
  EXPECT_EQ(r[0], 0x20);
  EXPECT_EQ(r[1], 0x7E);
  bool found = false;
  for (size_t i = 0; i + 1 < r.size(); i += 2) {
    EXPECT_LE(r[i], r[i + 1]);
    // The last pair is followed by the closing zero, which starts no range and must not be
    // compared.
    if (i + 2 < r.size() - 1) {
      EXPECT_LT(r[i + 1] + 1, r[i + 2]) << "neighbouring runs are merged";
    }
    if (r[i] == 0x4E01 && r[i + 1] == 0x4E03) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace bistro::render
