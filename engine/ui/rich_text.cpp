/*
 * Splits marked-up text into runs of one style. ParseRichText scans for tags and keeps the open
 * ones in a list; at a known tag it flushes the text so far in the old style, then folds the list
 * over the base to get the new one. Anything that does not parse as a tag stays in the text as
 * written. The input is only viewed while scanning, and Append copies it into the runs.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace bistro::ui {
namespace {

struct OpenTag {
  std::string name;  // "b", "i", "color", "size"
  Color color;
  float size = 0;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, which a non-ASCII char can be, hence
  // the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The size check keeps a lone quote from matching itself as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
  std::string s = Lower(Unquote(v));
  static const std::pair<const char*, Color> kNames[] = {
      {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  for (auto& [name, c] : kNames)
    if (s == name) return c;
  if (s.empty() || s[0] != '#') return std::nullopt;
  std::string hex = s.substr(1);
  for (char c : hex)
    if (HexDigit(c) < 0) return std::nullopt;
  // Reads two digits, so "80" gives 128 / 255. It does not check bounds; the length tests below
  // must come before a call.
  auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
  if (hex.size() == 3) {
    // A short digit counts as if doubled: 8 becomes 8 * 17 = 136, the same as "88".
    auto nib = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
    return Color{nib(0), nib(1), nib(2), 1};
  }
  if (hex.size() == 6) return Color{byte(0), byte(2), byte(4), 1};
  if (hex.size() == 8) return Color{byte(0), byte(2), byte(4), byte(6)};
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
  std::string s(Unquote(v));
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so "12px" fails the end test. Writing !(f >
  // 0) also refuses NaN, which f <= 0 would let through.
  if (end != s.c_str() + s.size() || !(f > 0) || f > 10000) return std::nullopt;
  return f;
}

// An opening tag, or none when `inside` is not one we know.
std::optional<OpenTag> ParseOpen(std::string_view inside) {
  std::string lower = Lower(inside);
  if (lower == "b" || lower == "i") return OpenTag{lower, {}, 0};
  auto eq = inside.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string name = Lower(inside.substr(0, eq));
  std::string_view value = inside.substr(eq + 1);
  if (name == "color") {
    if (auto c = ParseColor(value)) return OpenTag{name, *c, 0};
  } else if (name == "size") {
    if (auto f = ParseSize(value)) return OpenTag{name, {}, *f};
  }
  // A known name with a bad value ends here too, so <size=abc> is shown as text.
  return std::nullopt;
}

// Starts again from the base, with later tags over earlier ones, so closing the inner of two
// colours brings the outer one back.
TextStyle Fold(const TextStyle& base, const std::vector<OpenTag>& open) {
  TextStyle s = base;
  for (const OpenTag& t : open) {
    if (t.name == "b") s.bold = true;
    else if (t.name == "color") {
      s.color = t.color;
      s.colorTagged = true;
    }
    else if (t.name == "size") s.fontSize = t.size;
  }
  return s;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  // Joining equal neighbours keeps an empty tag pair from splitting a run.
  if (!runs.empty() && runs.back().style == style)
    runs.back().text += text;
  else
    runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    Append(runs, text, base);
    return runs;
  }
  std::vector<OpenTag> open;
  TextStyle style = base;
  size_t literalStart = 0;
  size_t i = 0;
  auto flush = [&](size_t upTo) {
    Append(runs, text.substr(literalStart, upTo - literalStart), style);
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find_first_of("<>", i + 1);
    // Another '<' before any '>' makes this one text: in "a < b <b>" the scan moves on and still
    // finds the tag.
    if (close == std::string_view::npos || text[close] == '<') {
      ++i;  // no tag here: the '<' is text
      continue;
    }
    std::string_view inside = text.substr(i + 1, close - i - 1);
    bool known = false;
    if (!inside.empty() && inside[0] == '/') {
      std::string name = Lower(inside.substr(1));
      // Searches from the latest tag back, and need not match the last one opened: in
      // "<b><size=20>x</b>y", y keeps size 20 but is no longer bold. With no match the closing tag
      // stays as text.
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k].name == name) {
          flush(i);
          open.erase(open.begin() + static_cast<long>(k));
          known = true;
          break;
        }
      }
    } else if (auto tag = ParseOpen(inside)) {
      flush(i);
      open.push_back(*tag);
      known = true;
    }
    if (known) {
      // Comes after the flush, or text before the tag would take the new style.
      style = Fold(base, open);
      i = close + 1;
      literalStart = i;
    } else {
      // literalStart stays put, so the unknown tag goes out with the text around it.
      i = close + 1;  // shown as written
    }
  }
  // Emits the tail; tags still open apply to the end of the text.
  flush(text.size());
  return runs;
}

}  // namespace bistro::ui
