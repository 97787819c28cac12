#include "engine/render/glyph_set.h"

#include "engine/ui/utf8.h"

namespace bistro::render {

GlyphSet::GlyphSet() {
  for (char32_t c = 0x20; c <= 0x7E; ++c) glyphs_.insert(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) glyphs_.insert(c);
  // The replacement glyph for broken text, and punctuation the game's Chinese texts lean on.
  for (char32_t c : std::u32string_view(U"\uFFFD\u3001\u3002\uFF01\uFF0C\uFF1A\uFF1F\u00D7\u2026")) glyphs_.insert(c);
}

bool GlyphSet::Add(char32_t cp) {
  if (cp < 0x20 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  if (!glyphs_.insert(cp).second) return false;
  changed_ = true;
  return true;
}

int GlyphSet::Add(std::string_view utf8) {
  int added = 0;
  for (size_t i = 0; i < utf8.size();) {
    // Plain ASCII is always present: skip the decode and the lookup.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    if (Add(ui::NextCodePoint(utf8, i))) ++added;
  }
  return added;
}

std::vector<uint16_t> GlyphSet::Ranges() const {
  std::vector<uint16_t> out;
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    char32_t first = *it, last = *it;
    for (++it; it != glyphs_.end() && *it == last + 1; ++it) last = *it;
    out.push_back(static_cast<uint16_t>(first));
    out.push_back(static_cast<uint16_t>(last));
  }
  out.push_back(0);
  return out;
}

}  // namespace bistro::render
