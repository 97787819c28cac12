/*
 * Converts between UTF-8 bytes and code points, one at a time, and classifies code points by
 * width. The decoder picks a sequence length from the lead byte, gathers six bits from each
 * continuation byte, then checks the result before accepting it. Each path advances the index,
 * which is what lets a caller's loop end.
 */
#include "engine/ui/utf8.h"

namespace bistro::ui {

// The caller must ensure i < s.size(), since the first byte is read unchecked. For E2 82 AC the
// lead gives 2, then 0x82, then 0x20AC, and i moves by 3.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    // Reached by a stray continuation byte (80 to BF) or by F8 and above.
    ++i;
    return kReplacement;
  }
  // i + extra is the index of the last byte needed: with size 3, i = 1 and extra = 2, index 3 does
  // not exist.
  if (i + extra >= s.size()) {  // cut short at the end
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is decoded afresh next time.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value allowed per count of continuation bytes, which rejects overlong forms: C0 80
  // decodes to 0, below 0x80. Surrogates and values above 0x10FFFF are refused too.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

// Nothing is validated here, so pass a valid code point. 0x20AC takes the three-byte branch and
// appends E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Both ends of each range count as wide; the gaps do not, so 0x303E is wide and 0x303F is not.
bool IsWideCodePoint(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) ||   // hangul jamo
         (cp >= 0x2E80 && cp <= 0x303E) ||   // CJK radicals, symbols and punctuation
         (cp >= 0x3041 && cp <= 0x33FF) ||   // kana, CJK compatibility
         (cp >= 0x3400 && cp <= 0x4DBF) ||   // CJK extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||   // CJK unified ideographs
         (cp >= 0xA960 && cp <= 0xA97F) ||   // hangul jamo extended
         (cp >= 0xAC00 && cp <= 0xD7A3) ||   // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||   // CJK compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||   // CJK compatibility forms
         (cp >= 0xFF00 && cp <= 0xFF60) ||   // full-width forms
         (cp >= 0xFFE0 && cp <= 0xFFE6) ||   // full-width signs
         (cp >= 0x1F300 && cp <= 0x1FAFF) || // pictographs
         (cp >= 0x20000 && cp <= 0x3FFFD);   // CJK extensions B and later
}

}  // namespace bistro::ui
