// UTF-8 walking for text measurement and line breaking.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bistro::ui {

// Decodes the code point at `i` and moves `i` past it. A malformed byte reads as
// U+FFFD and is skipped alone, so broken text still shows (and never loops).
char32_t NextCodePoint(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

// Glyphs about one em wide: CJK ideographs, kana, hangul, full-width forms and
// CJK punctuation. Text may break a line before and after any of them.
bool IsWideCodePoint(char32_t cp);

}  // namespace bistro::ui
