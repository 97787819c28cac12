// PopupSlide: the offer popups' shared motion. Open activates the popup at
// anchored position (0, -750), makes it non-interactive and slides it to
// (0, 200) in 0.5 s; it is interactive again when the slide ends. Close
// slides an active popup back down to (0, -750) in 0.5 s and deactivates it
// when the slide ends (an inactive popup is left alone). A new slide replaces
// the one under way. The popup needs a RectTransform; interactivity goes
// through a CanvasGroup on it, added when it has none.
#pragma once

#include <functional>

#include "engine/math/math.h"

namespace bistro {

class GameObject;

namespace popup_slide {

inline constexpr Vector2 kHidden{0, -750};
inline constexpr Vector2 kShown{0, 200};
inline constexpr float kDuration = 0.5f;

// `onShown` runs when the slide in ends (after interactivity is back).
void Open(GameObject& popup, std::function<void()> onShown = {});
void Close(GameObject& popup, std::function<void()> onHidden = {});
// Whether the popup is active and takes presses (its slide in has ended).
bool Interactive(const GameObject& popup);

}  // namespace popup_slide
}  // namespace bistro
