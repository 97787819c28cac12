/*
 * Loads one face of a font file and answers glyph and advance queries in ems. Load keeps the
 * file's bytes in data_, because the stb_truetype info points into them, and sets info_ only after
 * every step has succeeded. That makes info_ the mark of a usable face, which the queries check
 * first. Advances are cached inside it, so a new Load drops them as well.
 */
#include "engine/render/font_face.h"

#include <stb_truetype.h>

#include <fstream>
#include <unordered_map>

namespace bistro::render {

struct FontFace::Info {
  stbtt_fontinfo font;
  float emScale = 0;  // font units to ems
  mutable std::unordered_map<char32_t, float> advances;
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

std::string FontFace::Load(const std::string& path, int faceIndex) {
  info_.reset();
  data_.clear();
  path_ = path;
  faceIndex_ = faceIndex;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return path + ": cannot open the font file";
  std::streamoff size = in.tellg();
  if (size <= 0) return path + ": the font file is empty";
  data_.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data_.data()), size)) return path + ": cannot read the font file";
  int offset = stbtt_GetFontOffsetForIndex(data_.data(), faceIndex);
  if (offset < 0) return path + ": has no face " + std::to_string(faceIndex);
  auto info = std::make_unique<Info>();
  if (!stbtt_InitFont(&info->font, data_.data(), offset)) return path + ": face " + std::to_string(faceIndex) + " is not a font";
  // An em size of 1 pixel makes the scale convert font units to ems: with 2048 units per em, an
  // advance of 1024 becomes 0.5.
  info->emScale = stbtt_ScaleForMappingEmToPixels(&info->font, 1.0f);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &lineGap);
  ascentEm_ = ascent * info->emScale;
  // The descent is normally negative, so subtracting it adds the part below the baseline.
  lineHeightEm_ = (ascent - descent) * info->emScale;
  info_ = std::move(info);
  return {};
}

bool FontFace::loaded() const { return info_ != nullptr; }

bool FontFace::HasGlyph(char32_t cp) const {
  return info_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

float FontFace::AdvanceEm(char32_t cp) const {
  if (!info_) return 0.55f;
  auto it = info_->advances.find(cp);
  if (it != info_->advances.end()) return it->second;
  char32_t shown = cp;
  if (!HasGlyph(cp)) shown = HasGlyph(0xFFFD) ? 0xFFFD : U'?';
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(shown), &advance, &bearing);
  float em = advance * info_->emScale;
  // Stored under the requested character, not its substitute, so the fallback search runs once per
  // missing glyph.
  info_->advances.emplace(cp, em);
  return em;
}

}  // namespace bistro::render
