// TextMeasurer: how wide a run of text is at a font size. The UI lays out text
// (line breaks, alignment, best fit) through the installed measurer; the
// renderer installs one backed by its font, and headless runs and tests use the
// approximate one (CJK glyphs 1 em wide, everything else 0.55 em).
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/math.h"

namespace bistro::ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and line height of a single line of UTF-8 text (no newlines) at `fontSize` units.
  virtual Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const = 0;
  // Distance from one line's top to the next line's top at `fontSize`.
  virtual float LineHeight(float fontSize) const = 0;
};

class ApproximateTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float kWideEm = 1.0f;
  static constexpr float kNarrowEm = 0.55f;
  static constexpr float kLineEm = 1.2f;
  Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const override;
  float LineHeight(float fontSize) const override { return fontSize * kLineEm; }
};

// The measurer in use (the approximate one until another is installed).
const TextMeasurer& ActiveTextMeasurer();
// Installs `measurer`; nullptr goes back to the approximate one. Text layouts made
// with the previous measurer are redone.
void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
// Changes with every SetTextMeasurer (cached layouts compare it).
int TextMeasurerGeneration();

}  // namespace bistro::ui
