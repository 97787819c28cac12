// The rich-text subset of UI texts, parsed into styled runs:
//   <color=#rrggbb>..</color>  (also #rrggbbaa, #rgb and the names red, green,
//                              blue, white, black, yellow, orange, grey/gray)
//   <b>..</b>                  bold
//   <size=n>..</size>          font size n (units of the canvas)
//   <i>..</i>                  accepted and shown upright
// Tags nest. A tag that is none of these, a closing tag with nothing to close,
// or a '<' without its '>' is shown as written, as is everything with rich text off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace bistro::ui {

struct TextStyle {
  Color color;
  float fontSize = 40;
  bool bold = false;
  bool colorTagged = false;  // the colour comes from a <color> tag (else it is the base colour)
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;  // UTF-8; may hold newlines
  TextStyle style;
};

// Runs in order; neighbours of the same style are merged, empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText = true);

}  // namespace bistro::ui
