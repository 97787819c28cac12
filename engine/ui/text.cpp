/*
 * Turns a label's fields into layout settings and keeps the results of the last layout and the
 * last size query. Both queries build fresh settings, compare them, the text and the measurer
 * generation with what was stored, and measure again only on a difference. There is no dirty flag,
 * so fields may be written directly and the next query notices.
 */
#include "engine/ui/text.h"

#include "engine/core/component_impl.h"

namespace bistro {

const std::vector<std::pair<ui::FontStyle, const char*>>& EnumNames<ui::FontStyle>::Table() {
  static const std::vector<std::pair<ui::FontStyle, const char*>> t = {{ui::FontStyle::Normal, "Normal"},
                                                                       {ui::FontStyle::Bold, "Bold"}};
  return t;
}

namespace ui {
namespace {

bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
  return a.style == b.style && a.alignment == b.alignment && a.richText == b.richText &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}

}  // namespace

TextLayoutSettings Text::settings() const {
  TextLayoutSettings s;
  // Untagged runs take the graphic's colour when drawn, so a fade does not redo the layout.
  s.style.color = Color{1, 1, 1, 1};
  // A font size of 0 passes the field check, so it is raised to 1 here.
  s.style.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 1);
  s.style.bold = fontStyle == FontStyle::Bold;
  s.alignment = alignment;
  s.richText = richText;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

// The returned reference points into the cache: a later call with another rectangle or changed
// text overwrites it.
const TextLayout& Text::GetLayout(const Vector2& rectSize) const {
  TextLayoutSettings s = settings();
  const int generation = TextMeasurerGeneration();
  if (cache_.measurer != generation || cache_.rect != rectSize || cache_.text != text ||
      !SameSettings(cache_.settings, s)) {
    cache_.layout = LayoutText(text, s, rectSize, ActiveTextMeasurer());
    cache_.text = text;
    cache_.settings = s;
    cache_.rect = rectSize;
    cache_.measurer = generation;
  }
  return cache_.layout;
}

Vector2 Text::preferredSize() const {
  TextLayoutSettings s = settings();
  const int generation = TextMeasurerGeneration();
  // No rectangle is compared, because this size does not depend on one. Its own cache keeps it
  // from evicting the layout made for drawing.
  if (preferred_.measurer != generation || preferred_.text != text || !SameSettings(preferred_.settings, s)) {
    preferred_.layout.size = PreferredTextSize(text, s, ActiveTextMeasurer());
    preferred_.text = text;
    preferred_.settings = s;
    preferred_.measurer = generation;
  }
  return preferred_.layout.size;
}

}  // namespace ui
}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ui::Text)
