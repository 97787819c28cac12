/*
 * Spreads one percent over the slider and three star fills, skipping widgets that are not set.
 */
#include "game/presentation/progress_bar.h"

#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/math/math.h"

namespace bistro {

// For star 1, 0.127 is halfway from 0.054 to 0.2 and gives 0.5.
float ProgressBar::StarFill(Span span, float percent) { return math::InverseLerp(span.from, span.to, percent); }

void ProgressBar::SetPercent(float percent) {
  // Infinities go to the nearer end.
  if (!std::isfinite(percent)) percent = std::isnan(percent) ? 0.0f : (percent > 0 ? 1.0f : 0.0f);
  if (ui::Slider* s = slider.Get()) s->SetValue(percent);
  if (ui::Image* i = imgStar1.Get()) i->fillAmount = StarFill(kStar1, percent);
  if (ui::Image* i = imgStar2.Get()) i->fillAmount = StarFill(kStar2, percent);
  if (ui::Image* i = imgStar3.Get()) i->fillAmount = StarFill(kStar3, percent);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ProgressBar)
