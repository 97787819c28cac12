/*
 * Runs a popup with two ways out: a rewarded video that calls the caller's payment, or a close
 * button that calls its close callback. ShowUI stores both callbacks and numbers the opening.
 * After that, showing_ decides whether a click counts, and offer_ tells a late video answer
 * whether its own opening is still the latest.
 */
#include "game/monetization/video_upgrade_manager.h"

#include "engine/core/component_impl.h"
#include "game/edition/sdk_manager.h"
#include "game/presentation/popup_slide.h"

namespace bistro {

void VideoUpgradeManager::Awake() {
  Instance = this;
  Ref<VideoUpgradeManager> self(this);
  if (ui::Button* b = rvButton.Get())
    b->onClick.AddListener([self] {
      if (VideoUpgradeManager* m = self.Get()) m->VideoReward();
    });
  if (ui::Button* b = closeButton.Get())
    b->onClick.AddListener([self] {
      if (VideoUpgradeManager* m = self.Get()) m->ClickClose();
    });
}

void VideoUpgradeManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

bool VideoUpgradeManager::ShowUI(std::function<void()> onVideo, std::function<void()> onClose) {
  GameObject* p = popup.Get();
  if (showing_ || !p) return false;
  showing_ = true;
  ++offer_;
  videoCallback = std::move(onVideo);
  closeCallback = std::move(onClose);
  popup_slide::Open(*p);
  return true;
}

void VideoUpgradeManager::HideUI() {
  showing_ = false;
  if (GameObject* p = popup.Get()) popup_slide::Close(*p);
}

void VideoUpgradeManager::VideoReward() {
  if (!showing_) return;
  Ref<VideoUpgradeManager> self(this);
  std::function<void()> pay = videoCallback;  // the sink on offer now, whatever opens later
  // If offer 3 asked for the video and offer 4 has opened since, the numbers differ and only the
  // payment runs.
  const int offer = offer_;
  SDKManager::ShowVideo(
      kPlacement,
      [self, pay, offer] {
        if (pay) pay();
        // An offer opened for another sink meanwhile stays on screen.
        if (VideoUpgradeManager* m = self.Get(); m && m->offer_ == offer) m->HideUI();
      },
      nullptr, nullptr, rvButton.Get(), kRewardText);
}

void VideoUpgradeManager::ClickClose() {
  if (!showing_) return;
  HideUI();
  // HideUI has already lowered showing_, so the callback may open a new offer; calling a copy
  // keeps it alive when ShowUI replaces closeCallback.
  if (std::function<void()> done = closeCallback) done();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::VideoUpgradeManager)
