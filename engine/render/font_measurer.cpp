/*
 * Sums glyph advances in ems and scales them by the font size; a measuring call, though const,
 * also adds to the shared glyph set.
 */
#include "engine/render/font_measurer.h"

#include "engine/ui/utf8.h"

namespace bistro::render {

FontMeasurer::FontMeasurer(std::shared_ptr<const FontFace> regular, std::shared_ptr<const FontFace> bold,
                           std::shared_ptr<GlyphSet> glyphs)
    : regular_(std::move(regular)), bold_(std::move(bold)), glyphs_(std::move(glyphs)) {}

Vector2 FontMeasurer::Measure(std::string_view utf8, float fontSize, bool bold) const {
  if (glyphs_) glyphs_->Add(utf8);
  const FontFace& face = bold && bold_ ? *bold_ : *regular_;
  float em = 0;
  for (size_t i = 0; i < utf8.size();) em += face.AdvanceEm(ui::NextCodePoint(utf8, i));
  // Added once per text, not per glyph: at font size 50 it makes the whole text 2 units wider.
  if (bold && !bold_ && !utf8.empty()) em += kFakeBoldEm;
  return {em * fontSize, LineHeight(fontSize)};
}

float FontMeasurer::LineHeight(float fontSize) const { return regular_->lineHeightEm() * fontSize; }

}  // namespace bistro::render
