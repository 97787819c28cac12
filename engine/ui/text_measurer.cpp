/*
 * Keeps one measurer for the whole process and estimates widths itself while none is installed;
 * each install raises the generation, which tells cached layouts they are stale.
 */
#include "engine/ui/text_measurer.h"

#include "engine/ui/utf8.h"

namespace bistro::ui {
namespace {

struct Installed {
  std::shared_ptr<const TextMeasurer> measurer;
  int generation = 0;
};

Installed& Current() {
  static Installed installed;
  return installed;
}

}  // namespace

Vector2 ApproximateTextMeasurer::Measure(std::string_view utf8, float fontSize, bool) const {
  float em = 0;
  // Two narrow glyphs and one wide one at size 20 give 2.1 em, 42 units.
  for (size_t i = 0; i < utf8.size();) em += IsWideCodePoint(NextCodePoint(utf8, i)) ? kWideEm : kNarrowEm;
  return {em * fontSize, LineHeight(fontSize)};
}

const TextMeasurer& ActiveTextMeasurer() {
  static const ApproximateTextMeasurer approximate;
  const auto& m = Current().measurer;
  return m ? *m : approximate;
}

void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  Current().measurer = std::move(measurer);
  Current().generation++;
}

int TextMeasurerGeneration() { return Current().generation; }

}  // namespace bistro::ui
