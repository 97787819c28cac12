/*
 * Runs one offer at a time: ShowUI stores the pad's callback and opens the popup, a finished video
 * runs that callback through Reward, and HideUI closes the popup. Awake has to come first, as it
 * publishes Instance and hooks up the buttons; OnDestroy undoes both.
 */
#include "game/economy/upgrade_tips_canvas.h"

#include "engine/core/component_impl.h"
#include "game/edition/sdk_manager.h"
#include "game/presentation/popup_slide.h"

namespace bistro {

std::string UpgradeTipsCanvas::OfferText(int level) {
  // Each level adds 20 points: level 0 reads 20%, level 2 reads 20 * 2 + 20 = 60%.
  return "永久增加小费" + std::to_string(20 * level + 20) + "%";
}

void UpgradeTipsCanvas::Awake() {
  Instance = this;
  if (ui::Button* rv = rvButton.Get()) rvListener_ = rv->onClick.AddListener([this] { ShowRV(); });
  if (ui::Button* close = btnClose.Get()) closeListener_ = close->onClick.AddListener([this] { Close(); });
  if (GameObject* p = popup.Get()) p->SetActive(false);
}

void UpgradeTipsCanvas::OnDestroy() {
  if (ui::Button* rv = rvButton.Get()) rv->onClick.RemoveListener(rvListener_);
  if (ui::Button* close = btnClose.Get()) close->onClick.RemoveListener(closeListener_);
  // Another panel may have taken Instance since, so it is cleared only while it still points here.
  if (Instance.Get() == this) Instance = nullptr;
}

void UpgradeTipsCanvas::ShowUI(std::function<void()> callback, int level) {
  if (showing) return;
  showing = true;
  rewardCallbcak = std::move(callback);
  if (GameObject* p = popup.Get()) popup_slide::Open(*p);
  if (ui::Text* text = descriptionText.Get()) text->text = OfferText(level);
}

void UpgradeTipsCanvas::HideUI() {
  if (!showing) return;
  showing = false;
  if (GameObject* p = popup.Get(); p && p->activeSelf()) popup_slide::Close(*p);
}

void UpgradeTipsCanvas::ShowRV() {
  // The video can outlast this panel, so the callback holds a Ref and does nothing once the panel
  // is gone.
  Ref<UpgradeTipsCanvas> self(this);
  SDKManager::ShowVideo(
      kPlacement,
      [self] {
        if (UpgradeTipsCanvas* panel = self.Get()) {
          panel->Reward();
          panel->HideUI();
        }
      },
      nullptr, nullptr, rvButton.Get(), "");
}

void UpgradeTipsCanvas::HandleRVReward(bool shouldReward) {
  if (!shouldReward) return;
  Reward();
  HideUI();
}

// The reward goes once: a second success (a late callback) finds none.
void UpgradeTipsCanvas::Reward() {
  std::function<void()> reward = std::move(rewardCallbcak);
  rewardCallbcak = nullptr;
  if (reward) reward();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UpgradeTipsCanvas)
