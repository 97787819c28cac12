/*
 * Turns text into positioned runs. The text is parsed into styled runs, Breaker groups their code
 * points into unbreakable tokens, BreakLines packs the tokens into lines, and LayoutAt gives each
 * line a height, drops lines when truncating and places the pieces from the top down. LayoutText
 * does this once, or repeatedly in a binary search over whole font sizes when best fit is on.
 * Pieces name their run by index, so the run list must stay alive and unchanged until LayoutAt is
 * done with them.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/utf8.h"

namespace bistro {

const std::vector<std::pair<ui::HorizontalWrapMode, const char*>>& EnumNames<ui::HorizontalWrapMode>::Table() {
  static const std::vector<std::pair<ui::HorizontalWrapMode, const char*>> t = {
      {ui::HorizontalWrapMode::Wrap, "Wrap"}, {ui::HorizontalWrapMode::Overflow, "Overflow"}};
  return t;
}
const std::vector<std::pair<ui::VerticalWrapMode, const char*>>& EnumNames<ui::VerticalWrapMode>::Table() {
  static const std::vector<std::pair<ui::VerticalWrapMode, const char*>> t = {
      {ui::VerticalWrapMode::Truncate, "Truncate"}, {ui::VerticalWrapMode::Overflow, "Overflow"}};
  return t;
}

namespace ui {
namespace {

constexpr float kSlack = 0.01f;  // rounding room when comparing widths

// `run` indexes the run list, which holds the style; a word whose style changes midway has several
// pieces.
struct Piece {
  int run;
  std::string text;
};

// An unbreakable unit: a word, one wide glyph (with any closing punctuation), a space or a newline.
struct Token {
  enum Kind { Word, Space, Newline } kind = Word;
  std::vector<Piece> pieces;
  float width = 0;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0;
};

bool IsClosingPunctuation(char32_t cp) {
  static constexpr char32_t kClosing[] = {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0x3001, 0xFF1B, 0xFF1A, 0xFF09, 0x300D,
                                          0x300F, 0x3011, 0x300B, 0x3009, 0xFF3D, 0xFF5D, 0x2026, 0x2019, 0x201D,
                                          ',',    '.',    '!',    '?',    ';',    ':',    ')'};
  return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

class Breaker {
 public:
  Breaker(const std::vector<TextRun>& runs, const TextMeasurer& m) : runs_(runs), m_(m) {}

  // "ab 你好," gives the tokens "ab", " ", "你" and "好,". The list is moved out at the end, so a
  // Breaker yields its tokens once.
  std::vector<Token> Tokens() {
    for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
      std::string_view s = runs_[r].text;
      for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t cp = NextCodePoint(s, i);
        std::string_view bytes = s.substr(start, i - start);
        const bool wide = IsWideCodePoint(cp);
        if (cp == '\n') {
          Finish();
          tokens_.push_back({Token::Newline, {}, 0});
        } else if (cp == ' ' || cp == '\t' || cp == 0x3000) {
          if (cur_.kind != Token::Space) Finish();
          cur_.kind = Token::Space;
          Add(r, bytes);
          lastWide_ = false;
        } else if (IsClosingPunctuation(cp) && cur_.kind == Token::Word && !cur_.pieces.empty()) {
          Add(r, bytes);  // never starts a line: it clings to what it closes
          // Stays set behind a wide glyph, so a letter after "好," starts a token of its own and
          // the line may break there.
          lastWide_ = lastWide_ || wide;
        } else if (wide) {
          Finish();
          Add(r, bytes);
          lastWide_ = true;
        } else {
          if (cur_.kind != Token::Word || lastWide_) Finish();
          Add(r, bytes);
          lastWide_ = false;
        }
      }
    }
    Finish();
    for (Token& t : tokens_) t.width = Width(t.pieces);
    return std::move(tokens_);
  }

  float Width(const std::vector<Piece>& pieces) const {
    float w = 0;
    for (const Piece& p : pieces) {
      const TextStyle& st = runs_[p.run].style;
      w += m_.Measure(p.text, st.fontSize, st.bold).x;
    }
    return w;
  }

 private:
  void Add(int run, std::string_view bytes) {
    if (!cur_.pieces.empty() && cur_.pieces.back().run == run)
      cur_.pieces.back().text += bytes;
    else
      cur_.pieces.push_back({run, std::string(bytes)});
  }
  void Finish() {
    if (!cur_.pieces.empty()) tokens_.push_back(std::move(cur_));
    cur_ = Token{};
    lastWide_ = false;
  }

  const std::vector<TextRun>& runs_;
  const TextMeasurer& m_;
  std::vector<Token> tokens_;
  Token cur_;
  bool lastWide_ = false;
};

void AppendPieces(Line& line, const std::vector<Piece>& pieces, float width) {
  for (const Piece& p : pieces) {
    if (!line.pieces.empty() && line.pieces.back().run == p.run)
      line.pieces.back().text += p.text;
    else
      line.pieces.push_back(p);
  }
  line.width += width;
}

// Cuts a word that is wider than a line into pieces that fit, one glyph at least each.
std::vector<std::vector<Piece>> CutWord(const Token& word, float maxWidth, const Breaker& b) {
  // Starting with one empty part means `out.back()` is always there. Five glyphs 11 wide in a line
  // of 25 come out as 2, 2 and 1.
  std::vector<std::vector<Piece>> out(1);
  float width = 0;
  for (const Piece& p : word.pieces) {
    for (size_t i = 0; i < p.text.size();) {
      size_t start = i;
      NextCodePoint(p.text, i);
      Piece glyph{p.run, p.text.substr(start, i - start)};
      float w = b.Width({glyph});
      // A part takes its first glyph whatever its width, so a glyph wider than the line still
      // moves the cut forward.
      if (!out.back().empty() && width + w > maxWidth + kSlack) {
        out.emplace_back();
        width = 0;
      }
      auto& cur = out.back();
      if (!cur.empty() && cur.back().run == glyph.run)
        cur.back().text += glyph.text;
      else
        cur.push_back(glyph);
      width += w;
    }
  }
  return out;
}

std::vector<Line> BreakLines(const std::vector<Token>& tokens, bool wrap, float maxWidth, const Breaker& b) {
  // One line exists from the start, so empty text still counts as one line.
  std::vector<Line> lines(1);
  bool wrapped = false;  // the current line began at a wrap: leading spaces go
  auto newLine = [&](bool atWrap) {
    Line& last = lines.back();
    // Spaces at the end of a wrapped line take no room.
    while (atWrap && !last.pieces.empty()) {
      // Trailing spaces can span pieces of different runs: a piece of spaces alone is removed and
      // the one before it is looked at.
      std::string& t = last.pieces.back().text;
      size_t keep = t.find_last_not_of(' ');
      if (keep == std::string::npos) {
        last.pieces.pop_back();
        continue;
      }
      t.resize(keep + 1);
      break;
    }
    // Alignment uses this width, so it is measured again without the trimmed spaces.
    if (atWrap) last.width = b.Width(last.pieces);
    lines.emplace_back();
    wrapped = atWrap;
  };
  for (const Token& t : tokens) {
    if (t.kind == Token::Newline) {
      newLine(false);
      continue;
    }
    // Not used after newLine, which may move the lines in memory; the code below asks for
    // lines.back() again.
    Line& line = lines.back();
    // Spaces that open the text or follow a newline are kept, as an indent.
    if (t.kind == Token::Space && line.pieces.empty() && wrapped) continue;
    if (wrap && !line.pieces.empty() && line.width + t.width > maxWidth + kSlack) {
      newLine(true);
      if (t.kind == Token::Space) continue;
    }
    // The line is empty here: a non-empty one would have wrapped above. The last part stays open
    // for the tokens that follow.
    if (wrap && t.kind == Token::Word && t.width > maxWidth + kSlack) {
      auto parts = CutWord(t, maxWidth, b);
      for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) newLine(true);
        AppendPieces(lines.back(), parts[k], b.Width(parts[k]));
      }
      continue;
    }
    AppendPieces(lines.back(), t.pieces, t.width);
  }
  return lines;
}

TextLayout LayoutAt(std::string_view text, const TextLayoutSettings& s, float fontSize, const Vector2& rect,
                    const TextMeasurer& m) {
  TextStyle base = s.style;
  // With a base size of 20 laid out at 10 this is 0.5, so a run tagged 30 becomes 15.
  const float scale = s.style.fontSize > 0 ? fontSize / s.style.fontSize : 1.0f;
  base.fontSize = fontSize;
  std::vector<TextRun> runs = ParseRichText(text, base, s.richText);
  if (scale != 1.0f)
    for (TextRun& r : runs)
      if (r.style.fontSize != fontSize) r.style.fontSize *= scale;  // <size> tags shrink along

  Breaker breaker(runs, m);
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && rect.x > 0;
  std::vector<Line> lines = BreakLines(breaker.Tokens(), wrap, rect.x, breaker);

  TextLayout out;
  out.fontSize = fontSize;
  std::vector<float> heights;
  for (const Line& line : lines) {
    float h = 0;
    for (const Piece& p : line.pieces) h = std::max(h, m.LineHeight(runs[p.run].style.fontSize));
    if (h == 0) h = m.LineHeight(fontSize);
    heights.push_back(h * std::max(0.0f, s.lineSpacing));
  }
  size_t shown = lines.size();
  // Stops at the first line that crosses the bottom: three lines of 24 in a height of 50 show two,
  // as 72 is too much.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float total = 0;
    shown = 0;
    while (shown < lines.size() && total + heights[shown] <= rect.y + kSlack) total += heights[shown++];
  }
  for (size_t i = 0; i < shown; ++i) {
    out.size.x = std::max(out.size.x, lines[i].width);
    out.size.y += heights[i];
  }
  out.lineCount = static_cast<int>(shown);

  const float hx = HorizontalFraction(s.alignment);
  const float vy = VerticalFractionFromTop(s.alignment);
  // y runs up: a block 40 high in a rectangle of 100 starts at 100, 70 or 40 for upper, middle and
  // lower.
  float top = rect.y - (rect.y - out.size.y) * vy;
  for (size_t i = 0; i < shown; ++i) {
    // A line wider than the rectangle gives a negative start: centred, 120 in 100 begins at -10
    // and sticks out equally on both sides.
    float x = (rect.x - lines[i].width) * hx;
    for (const Piece& p : lines[i].pieces) {
      const TextStyle& st = runs[p.run].style;
      Vector2 size = m.Measure(p.text, st.fontSize, st.bold);
      out.runs.push_back({p.text, st, {x, top}, {size.x, heights[i]}});
      x += size.x;
    }
    top -= heights[i];
  }
  return out;
}

// When wrapping, lines were already broken to the width, so only the height decides.
bool Fits(const TextLayout& l, const Vector2& rect, bool wrap) {
  return l.size.y <= rect.y + kSlack && (wrap || l.size.x <= rect.x + kSlack);
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& s, const Vector2& rect, const TextMeasurer& m) {
  if (!s.bestFit) return LayoutAt(text, s, s.style.fontSize, rect, m);
  // Swapped limits fall back to the smaller one: minSize 40 with maxSize 10 gives lo = hi = 10 and
  // no search.
  int lo = std::max(1, std::min(s.minSize, s.maxSize));
  int hi = std::max(lo, s.maxSize);
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && rect.x > 0;
  // Truncation must not count as fitting: every line has to be there.
  TextLayoutSettings probe = s;
  probe.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout best = LayoutAt(text, probe, static_cast<float>(lo), rect, m);
  while (lo < hi) {
    // Rounded up so that the range shrinks: with 10 and 11, rounding down would try 10 for ever.
    int mid = (lo + hi + 1) / 2;
    TextLayout l = LayoutAt(text, probe, static_cast<float>(mid), rect, m);
    if (Fits(l, rect, wrap)) {
      lo = mid;
      best = std::move(l);
    } else {
      hi = mid - 1;
    }
  }
  // `best` was laid out without truncation; at the smallest size some lines may still not fit, and
  // they are dropped here.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) return LayoutAt(text, s, best.fontSize, rect, m);
  return best;
}

Vector2 PreferredTextSize(std::string_view text, const TextLayoutSettings& s, const TextMeasurer& m) {
  // The rectangle plays no part in `size` once nothing wraps, truncates or is fitted, so {0, 0}
  // will do.
  TextLayoutSettings one = s;
  one.horizontalOverflow = HorizontalWrapMode::Overflow;
  one.verticalOverflow = VerticalWrapMode::Overflow;
  one.bestFit = false;
  return LayoutAt(text, one, s.style.fontSize, {0, 0}, m).size;
}

}  // namespace ui
}  // namespace bistro
