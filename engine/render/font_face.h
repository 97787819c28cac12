// One face of a font file (.ttf or a .ttc collection), for measuring text and
// for the glyph atlas. Advances are in ems; a text of font size S (one em = S
// units) draws with a line box of lineHeightEm() * S.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bistro::render {

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Empty on success, else why not (naming the file).
  std::string Load(const std::string& path, int faceIndex);
  bool loaded() const;
  const std::string& path() const { return path_; }
  int faceIndex() const { return faceIndex_; }
  // The whole file (a collection holds every face); the atlas reads glyphs from it.
  const std::vector<unsigned char>& data() const { return data_; }

  bool HasGlyph(char32_t cp) const;
  // Horizontal advance in ems; a glyph the face lacks measures as the replacement glyph the atlas draws.
  float AdvanceEm(char32_t cp) const;
  float lineHeightEm() const { return lineHeightEm_; }  // ascent + descent
  float ascentEm() const { return ascentEm_; }

 private:
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<unsigned char> data_;
  std::string path_;
  int faceIndex_ = 0;
  float lineHeightEm_ = 1.2f;
  float ascentEm_ = 1.0f;
};

}  // namespace bistro::render
