// Text layout: styled runs broken into lines that fit a rectangle, aligned,
// and optionally shrunk to fit (best fit). Positions are local to the text's
// rectangle: origin at its bottom-left corner, y up; each run gives its box's
// top-left corner.
//
// Lines break at newlines and, when wrapping, before a word that would run past
// the right edge; CJK text may break between any two glyphs (but not before
// closing punctuation such as "，" or "！"). A word longer than a whole line is
// cut between glyphs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_measurer.h"

namespace bistro::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  TextStyle style;  // the base colour, size and weight
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;  // Truncate drops lines that do not fit
  float lineSpacing = 1;
  bool bestFit = false;  // the largest size in [minSize, maxSize] at which the text fits
  int minSize = 10;
  int maxSize = 40;
};

struct PlacedRun {
  std::string text;  // one line's piece, no newline
  TextStyle style;   // font size after best fit
  Vector2 position;  // top-left corner of the run's box
  Vector2 size;      // width, line height
};

struct TextLayout {
  std::vector<PlacedRun> runs;
  float fontSize = 0;  // the base size used (best fit may lower it)
  Vector2 size{0, 0};  // the whole block: widest line, sum of line heights
  int lineCount = 0;
};

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, const Vector2& rectSize,
                      const TextMeasurer& measurer = ActiveTextMeasurer());
// The size the text takes on one line per newline at its own font size (what a layout group asks for).
Vector2 PreferredTextSize(std::string_view text, const TextLayoutSettings& settings,
                          const TextMeasurer& measurer = ActiveTextMeasurer());

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::HorizontalWrapMode> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::HorizontalWrapMode, const char*>>& Table();
};
template <>
struct EnumNames<ui::VerticalWrapMode> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::VerticalWrapMode, const char*>>& Table();
};
}  // namespace bistro
