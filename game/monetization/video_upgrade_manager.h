// VideoUpgradeManager: the free-unlock offer. When the cook walks onto a coin
// sink that allows a video unlock with too few coins in the wallet (and the
// free-unlock video is ready), the carrier opens this popup: a rewarded video
// pays the sink's whole remaining amount, closing it lets the coins pour.
//
// The popup takes a new opening while it is sliding out (the cook stepped off
// a pad and straight onto another): only an offer on screen refuses one.
// A success pays the sink that was on offer when the video was asked for,
// even if the cook has walked away during it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"

namespace bistro {

class VideoUpgradeManager final : public Component {
  BISTRO_COMPONENT(VideoUpgradeManager)
 public:
  static constexpr const char* kPlacement = "gift_mfzs";
  static constexpr const char* kRewardText = "_VideoUpgrade";  // picks the reward popup's row

  static inline Ref<VideoUpgradeManager> Instance;
  BISTRO_STATIC_RESET(VideoUpgradeManager::Instance, World);

  Ref<GameObject> popup;
  Ref<ui::Button> rvButton;
  Ref<ui::Button> closeButton;

  std::function<void()> videoCallback;
  std::function<void()> closeCallback;

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("rvButton", rvButton);
    v("closeButton", closeButton);
  }

  void Awake() override;
  void OnDestroy() override;

  // videoCallback: the video paid out. closeCallback: the player closed the popup.
  // False when another offer is on screen (or there is no popup): nothing opened.
  bool ShowUI(std::function<void()> onVideo, std::function<void()> onClose);
  void HideUI();
  void VideoReward();
  void ClickClose();

  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
  int offer_ = 0;  // counts openings: which offer a video's answer belongs to
};

}  // namespace bistro
