/*
 * Slides a popup between two anchored positions and blocks presses on it while it moves. Both
 * directions share one tween helper, and the end of the slide restores interactivity or
 * deactivates the popup, then runs the caller's callback. A popup without a RectTransform skips
 * the motion and reaches the end state at once.
 */
#include "game/presentation/popup_slide.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace bistro::popup_slide {
namespace {

ui::CanvasGroup& GroupOf(GameObject& popup) {
  if (auto* g = popup.GetComponent<ui::CanvasGroup>()) return *g;
  return *popup.AddComponent<ui::CanvasGroup>();
}

void Slide(ui::RectTransform& rect, const Vector2& to, std::function<void()> done) {
  // Without this, an opening and a closing slide could both write the position.
  tween::Kill(rect);
  tween::To<Vector2>(
      rect, [r = &rect] { return r->GetAnchoredPosition(); },
      [r = &rect](Vector2 p) { r->SetAnchoredPosition(p); }, to, kDuration)
      .OnComplete(std::move(done));
}

}  // namespace

void Open(GameObject& popup, std::function<void()> onShown) {
  popup.SetActive(true);
  ui::CanvasGroup& group = GroupOf(popup);
  group.interactable = false;
  auto* rect = popup.GetComponent<ui::RectTransform>();
  if (!rect) {
    group.interactable = true;
    if (onShown) onShown();
    return;
  }
  // Each opening starts from the bottom, even if the popup was partway through a slide.
  rect->SetAnchoredPosition(kHidden);
  Slide(*rect, kShown, [g = &group, onShown = std::move(onShown)] {
    g->interactable = true;
    if (onShown) onShown();
  });
}

void Close(GameObject& popup, std::function<void()> onHidden) {
  if (!popup.activeSelf()) return;
  GroupOf(popup).interactable = false;
  auto* rect = popup.GetComponent<ui::RectTransform>();
  if (!rect) {
    popup.SetActive(false);
    if (onHidden) onHidden();
    return;
  }
  // Deactivation waits for the end, so the popup stays visible on its way down.
  Slide(*rect, kHidden, [p = &popup, onHidden = std::move(onHidden)] {
    p->SetActive(false);
    if (onHidden) onHidden();
  });
}

bool Interactive(const GameObject& popup) {
  // An inactive parent also makes the popup non-interactive.
  if (!popup.activeInHierarchy()) return false;
  const auto* group = popup.GetComponent<ui::CanvasGroup>();
  return !group || group->interactable;
}

}  // namespace bistro::popup_slide
