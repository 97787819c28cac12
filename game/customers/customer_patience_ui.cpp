/*
 * Runs a reusable badge through one loan: Init claims and resets it, SetProgress drives the bar,
 * and Finish holds it for a moment before giving it back. The object's active flag is what marks
 * it as taken, so the controller can lend it again once FinishAfter switches it off.
 */
#include "game/customers/customer_patience_ui.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "game/tutorial/view_target_link.h"

namespace bistro {

void CustomerPatienceUI::Awake() {
  // Wrong setups are reported here just once; the bounds and null checks in the other methods let
  // the badge work with what it has.
  const std::string where = "CustomerPatienceUI '" + gameObject().name + "': ";
  if (cellSize.size() != kMaxIcons)
    Log::Error(where + "cellSize has " + std::to_string(cellSize.size()) + " entries, needs " +
               std::to_string(kMaxIcons) + "; the grid keeps its size for the missing ones");
  if (icons.size() != kMaxIcons)
    Log::Error(where + "icons has " + std::to_string(icons.size()) + " slots, needs " + std::to_string(kMaxIcons) +
               "; faces without a slot are not shown");
  if (!imgProgress) Log::Error(where + "imgProgress is not set; no patience bar");
}

bool CustomerPatienceUI::Init(Transform* newTarget, const std::vector<ui::Sprite>& sprites, float times) {
  (void)times;
  const int n = static_cast<int>(sprites.size());
  // Tested before anything is changed, so a refused badge stays inactive and free.
  if (n < 1 || n > kMaxIcons) return false;
  target = newTarget;
  gameObject().SetActive(true);
  // The cross and faces may still be on from the previous group; a group of 2 after one of 4 would
  // otherwise show two old faces.
  if (GameObject* cross = objCross.Get()) cross->SetActive(false);
  for (const Ref<ui::Image>& slot : icons)
    if (ui::Image* img = slot.Get()) img->gameObject().SetActive(false);
  if (ui::GridLayoutGroup* grid = gridLayout.Get(); grid && n <= static_cast<int>(cellSize.size()))
    grid->cellSize = cellSize[n - 1];
  for (int i = 0; i < n && i < static_cast<int>(icons.size()); ++i) {
    if (ui::Image* img = icons[i].Get()) {
      img->gameObject().SetActive(true);
      img->sprite = sprites[i];
    }
  }
  SetProgress(1);
  return true;
}

void CustomerPatienceUI::SetProgress(float progress) {
  if (ui::Image* bar = imgProgress.Get()) {
    bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
    bar->color = ProgressColor(progress);
  }
}

Color CustomerPatienceUI::ProgressColor(float progress) {
  static const Color kFull{0.38f, 0.80f, 0.42f, 1}, kHalf{0.98f, 0.80f, 0.20f, 1}, kOut{0.90f, 0.22f, 0.20f, 1};
  const float p = std::clamp(progress, 0.0f, 1.0f);
  auto mix = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  // Two blends that meet at yellow: 0.75 lies halfway between yellow and green, 0.25 halfway
  // between red and yellow.
  return p >= 0.5f ? mix(kHalf, kFull, (p - 0.5f) * 2) : mix(kOut, kHalf, p * 2);
}

void CustomerPatienceUI::Finish(bool isFinish, std::function<void()> callback) {
  if (!isFinish)
    if (GameObject* cross = objCross.Get()) cross->SetActive(true);
  StartCoroutine(kFinishRoutine, FinishAfter(std::move(callback)));
}

Routine CustomerPatienceUI::FinishAfter(std::function<void()> callback) {
  co_await WaitForSeconds(kFinishTime);
  // Hidden before the callback runs, so the callback already finds the badge free.
  gameObject().SetActive(false);
  if (callback) callback();
}

int CustomerPatienceUI::GetPoints() const {
  const ui::Image* bar = imgProgress.Get();
  // Points come from the bar as last drawn, so a badge without a bar counts as empty and gives 1.
  const float fill = bar ? bar->fillAmount : 0;
  if (fill >= 0.5f) return 5;
  if (fill >= 0.15f) return 3;
  return 1;
}

void CustomerPatienceUI::OnPointerDown(const ui::PointerEventData&) {
  if (IViewTarget* view = IViewTarget::Instance.Get()) view->View(target.Get());
}

void CustomerPatienceUI::OnPointerUp(const ui::PointerEventData&) {
  if (IViewTarget* view = IViewTarget::Instance.Get()) view->ViewOriginal();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerPatienceUI)
