// Text: a UI label. UTF-8 (Chinese included), a font size in canvas units, a
// colour, one of nine alignments, wrapping, optional best fit, and the rich-text
// subset of rich_text.h. The layout of the text (lines, runs, positions) is made
// through the installed TextMeasurer and kept until the text, its settings, its
// rectangle or the measurer change.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace bistro::ui {

enum class FontStyle { Normal, Bold };

class Text final : public Graphic {
  BISTRO_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1;
  bool bestFit = false;  // shrink (or grow) to the largest size in [minSize, maxSize] that fits
  int minSize = 10;
  int maxSize = 40;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize, kNonNegative);
    v("fontStyle", fontStyle);
    v("alignment", alignment);
    v("richText", richText);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("lineSpacing", lineSpacing);
    v("bestFit", bestFit);
    v("minSize", minSize, kNonNegative);
    v("maxSize", maxSize, kNonNegative);
  }

  TextLayoutSettings settings() const;
  // The layout inside a rectangle of `rectSize` (cached).
  const TextLayout& GetLayout(const Vector2& rectSize) const;
  // One line per newline at fontSize, no wrapping.
  Vector2 preferredSize() const;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }

 private:
  struct Cache {
    std::string text;
    TextLayoutSettings settings;
    Vector2 rect{-1, -1};
    int measurer = -1;
    TextLayout layout;
  };
  mutable Cache cache_;
  mutable Cache preferred_;
};

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::FontStyle> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::FontStyle, const char*>>& Table();
};
}  // namespace bistro
