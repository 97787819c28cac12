// The glyphs the font atlas must hold: printable ASCII and Latin-1 to begin
// with, then every character of the texts the game shows. Adding a text notes
// its new characters; the atlas is rebuilt (at most once a frame) when any
// appeared. Only the basic multilingual plane is kept (the atlas's 16-bit codes).
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace bistro::render {

class GlyphSet {
 public:
  GlyphSet();
  // Notes the characters of a UTF-8 text; returns how many were new.
  int Add(std::string_view utf8);
  bool Add(char32_t cp);
  bool Contains(char32_t cp) const { return glyphs_.count(cp) > 0; }
  size_t size() const { return glyphs_.size(); }

  // New characters since the last TakeChanges.
  bool changed() const { return changed_; }
  void TakeChanges() { changed_ = false; }

  // Inclusive [first, last] pairs of runs of characters, then a 0 (the atlas's range list).
  std::vector<uint16_t> Ranges() const;

 private:
  std::set<char32_t> glyphs_;
  bool changed_ = true;
};

}  // namespace bistro::render
