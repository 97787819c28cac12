#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_measurer.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

using ui::TextAnchor;

ui::TextLayoutSettings Settings(float size, TextAnchor alignment = TextAnchor::UpperLeft) {
  ui::TextLayoutSettings s;
  s.style.fontSize = size;
  s.alignment = alignment;
  return s;
}

// Joins runs that share a top edge into one line, since a line can hold several styled runs. It
// relies on runs coming in reading order, and a line without runs leaves no entry.
std::vector<std::string> Lines(const ui::TextLayout& layout) {
  std::vector<std::string> lines;
  float top = 1e9f;
  for (const ui::PlacedRun& r : layout.runs) {
    if (r.position.y != top) {
      lines.emplace_back();
      top = r.position.y;
    }
    lines.back() += r.text;
  }
  return lines;
}

// Full-width punctuation counts as a whole em, so the five characters of the fourth case make 200.
// Bytes that are not valid UTF-8, including a character cut short, count as one narrow character
// each: 2 x 22 = 44. Empty text is 0 wide but still one line high.
TEST(TextMeasureTest, ChineseIsOneEmAndAsciiAboutHalf) {
  const ui::ApproximateTextMeasurer m;
  const std::pair<const char*, float> cases[] = {
      {"汉堡", 80}, {"abc", 66}, {"第1关", 102}, {"钻石不足！", 200}, {"", 0}, {"\xff\xfe", 44}, {"\xe4\xb8", 44}};
  for (auto& [text, width] : cases) {
    Vector2 size = m.Measure(text, 40, false);
    EXPECT_NEAR(size.x, width, 1e-3f) << text;
    EXPECT_NEAR(size.y, 48, 1e-3f) << text;
  }
}

// Tags nest, and a closing tag returns to the style outside it. An unclosed tag holds to the end
// of the text. Anything that is not a valid tag stays as visible text, along with its closing tag,
// and does not split the run. The italic tag is removed without a change in the values compared
// here.
TEST(RichTextTest, TagsBecomeStyledRuns) {
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Run {
    std::string text;
    Color color;
    bool bold;
    float size;
  };
  struct Case {
    const char* text;
    bool rich;
    std::vector<Run> runs;
  };
  const Case cases[] = {
      {"小费", true, {{"小费", white, false, 40}}},
      {"<color=#ff0000>红</color>色", true, {{"红", red, false, 40}, {"色", white, false, 40}}},
      {"<b>+5</b> coins", true, {{"+5", white, true, 40}, {" coins", white, false, 40}}},
      {"<size=20>small</size>big", true, {{"small", white, false, 20}, {"big", white, false, 40}}},
      {"<color=#00ff00><b>a</b>b</color>", true, {{"a", green, true, 40}, {"b", green, false, 40}}},
      {"<color=red>x</color>", true, {{"x", red, false, 40}}},
      {"<color=#ff000080>x", true, {{"x", {1, 0, 0, 128 / 255.0f}, false, 40}}},
      {"a < b > c", true, {{"a < b > c", white, false, 40}}},
      {"<unknown>x</b>", true, {{"<unknown>x</b>", white, false, 40}}},
      {"<color=#zz>x</color>", true, {{"<color=#zz>x</color>", white, false, 40}}},
      {"<size=-3>x", true, {{"<size=-3>x", white, false, 40}}},
      {"<b>x", false, {{"<b>x", white, false, 40}}},
      {"<i>slanted</i>", true, {{"slanted", white, false, 40}}},
  };
  ui::TextStyle base;
  base.fontSize = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto runs = ui::ParseRichText(c.text, base, c.rich);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_NEAR(runs[i].style.color.r, c.runs[i].color.r, 1e-3f);
      EXPECT_NEAR(runs[i].style.color.g, c.runs[i].color.g, 1e-3f);
      EXPECT_NEAR(runs[i].style.color.a, c.runs[i].color.a, 1e-3f);
      EXPECT_EQ(runs[i].style.bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].style.fontSize, c.runs[i].size);
    }
  }
}

// At size 20 an ASCII character is 11 wide: "hello world" takes 121 of 130, and the space at the
// break is dropped. A word wider than the line is cut, four letters (44) to a line of 50. A
// Chinese comma may not begin a line, so the glyph before it moves down with it, leaving the first
// line with one glyph.
TEST(TextLayoutTest, LinesBreakBetweenChineseGlyphsAndBeforeWords) {
  struct Case {
    const char* text;
    float size, width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"一二三四五六", 40, 100, {"一二", "三四", "五六"}},
      {"hello world again", 20, 130, {"hello world", "again"}},
      {"你好，世界", 40, 80, {"你", "好，", "世界"}},
      {"丰厚的小费 X3", 40, 250, {"丰厚的小费", "X3"}},
      {"first\nsecond", 20, 1000, {"first", "second"}},
      {"abcdefghij", 20, 50, {"abcd", "efgh", "ij"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto layout = ui::LayoutText(c.text, Settings(c.size), {c.width, 1000});
    EXPECT_EQ(Lines(layout), c.lines);
    EXPECT_EQ(layout.lineCount, static_cast<int>(c.lines.size()));
    EXPECT_LE(layout.size.x, c.width + 0.01f);
  }
}

// Positions give the top-left corner of a run, with y measured upward from the bottom of the
// rectangle. Centring gives x (200 - 44) / 2 = 78 and y 26 + 48 = 74; at the bottom the top edge
// is the block's own height, 48.
TEST(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
  struct Case {
    TextAnchor anchor;
    Vector2 topLeft;
  };
  // "ab" at 40 is 44 x 48 inside 200 x 100.
  const Case cases[] = {{TextAnchor::UpperLeft, {0, 100}},      {TextAnchor::MiddleCenter, {78, 74}},
                        {TextAnchor::LowerRight, {156, 48}},   {TextAnchor::UpperCenter, {78, 100}},
                        {TextAnchor::MiddleLeft, {0, 74}}};
  for (const Case& c : cases) {
    auto layout = ui::LayoutText("ab", Settings(40, c.anchor), {200, 100});
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_NEAR(layout.runs[0].position.x, c.topLeft.x, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(layout.runs[0].position.y, c.topLeft.y, 1e-3f) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayoutTest, RichRunsSitSideBySideOnALine) {
  auto layout = ui::LayoutText("<color=#ff0000>+12</color> 小费", Settings(40), {1000, 100});
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_EQ(layout.runs[0].text, "+12");
  EXPECT_TRUE(layout.runs[0].style.colorTagged);
  EXPECT_EQ(layout.runs[1].text, " 小费");
  EXPECT_FALSE(layout.runs[1].style.colorTagged);
  // The second run starts where "+12" ends, 3 x 22 = 66, and keeps its leading space as part of
  // its text.
  EXPECT_NEAR(layout.runs[1].position.x, 66, 1e-3f);
  EXPECT_NEAR(layout.size.x, 66 + 22 + 80, 1e-3f);
}

// Without wrapping, four glyphs in a width of 100 allow size 25. With wrapping, size 40 fits as
// two lines of 80 x 48, 96 high in all. Ten glyphs cannot fit into 10 x 10 at any allowed size, so
// the minimum is used and the text overflows.
TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  ui::TextLayoutSettings s = Settings(40);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 40;
  s.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  EXPECT_EQ(ui::LayoutText("一二三四", s, {100, 50}).fontSize, 25);
  s.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  EXPECT_EQ(ui::LayoutText("一二三四", s, {100, 100}).fontSize, 40);
  EXPECT_EQ(ui::LayoutText("一二三四五六七八九十", s, {10, 10}).fontSize, 10) << "never below minSize";
}

TEST(TextLayoutTest, TruncateDropsTheLinesThatDoNotFit) {
  ui::TextLayoutSettings s = Settings(40);
  s.verticalOverflow = ui::VerticalWrapMode::Truncate;
  auto layout = ui::LayoutText("一\n二\n三", s, {100, 100});
  // Two lines take 96 of the 100 available; a third would need 144.
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"一", "二"}));
}

// Gives 10 per byte and ignores the font size, so its results cannot be mistaken for the default
// measurer's. Bytes equal characters just for ASCII, which is what the test uses.
class FixedMeasurer : public ui::TextMeasurer {
 public:
  Vector2 Measure(std::string_view s, float, bool) const override { return {10.0f * s.size(), 10}; }
  float LineHeight(float) const override { return 10; }
};

using TextComponentTest = UiFixture;

TEST_F(TextComponentTest, TheInstalledMeasurerLaysOutText) {
  auto* label = Box("Label", canvas, {0, 0}, {300, 100})->gameObject().AddComponent<ui::Text>();
  label->text = "abc";
  label->fontSize = 40;
  EXPECT_NEAR(label->preferredWidth(), 66, 1e-3f);
  EXPECT_NEAR(label->GetLayout({300, 100}).size.x, 66, 1e-3f);
  // The measurer is installed globally and nothing on the label changes, so a stored layout must
  // notice the swap by itself. The same "abc" goes from 66 to 3 x 10 = 30.
  ui::SetTextMeasurer(std::make_shared<FixedMeasurer>());
  EXPECT_NEAR(label->GetLayout({300, 100}).size.x, 30, 1e-3f) << "the old layout is not kept";
  EXPECT_NEAR(label->preferredHeight(), 10, 1e-3f);
  label->text = "abcd";
  EXPECT_NEAR(label->GetLayout({300, 100}).size.x, 40, 1e-3f);
}

}  // namespace
}  // namespace bistro::testing
