// Robert Penner's easing curves: one line each, t in [0, 1] -> eased progress.
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
#pragma once

#include <string_view>

namespace bistro {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1] (t outside is clamped; NaN counts as 0).
float Evaluate(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; false when the name is not an easing.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);  // "" for a value that is no Ease

}  // namespace bistro
