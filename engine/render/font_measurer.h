// The UI's text measurer backed by the renderer's font: the same advances the
// atlas draws with. Measuring a text also notes its characters for the atlas,
// so a text measured during layout is drawable in the same frame.
#pragma once

#include <memory>

#include "engine/render/font_face.h"
#include "engine/render/glyph_set.h"
#include "engine/ui/text_measurer.h"

namespace bistro::render {

class FontMeasurer final : public ui::TextMeasurer {
 public:
  // Without a bold face, bold text is drawn twice a little apart and is that much wider.
  static constexpr float kFakeBoldEm = 0.04f;

  FontMeasurer(std::shared_ptr<const FontFace> regular, std::shared_ptr<const FontFace> bold,
               std::shared_ptr<GlyphSet> glyphs);
  Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const override;
  float LineHeight(float fontSize) const override;

 private:
  std::shared_ptr<const FontFace> regular_, bold_;
  std::shared_ptr<GlyphSet> glyphs_;
};

}  // namespace bistro::render
