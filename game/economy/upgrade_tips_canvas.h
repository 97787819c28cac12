// UpgradeTipsCanvas: the tips offer panel. The tips pad opens it while the
// cook stands on the pad: "永久增加小费{0}%" with the bonus of the next step,
// a video button and a close button. A watched "level_win_mfzs" video runs the
// pad's reward and closes the panel. It slides with popup_slide.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace bistro {

class UpgradeTipsCanvas final : public Component {
  BISTRO_COMPONENT(UpgradeTipsCanvas)
 public:
  static inline Ref<UpgradeTipsCanvas> Instance;
  BISTRO_STATIC_RESET(UpgradeTipsCanvas::Instance, Scene);

  static constexpr const char* kPlacement = "level_win_mfzs";

  Ref<GameObject> popup;
  Ref<ui::Text> descriptionText;
  Ref<ui::Button> rvButton;
  Ref<ui::Button> btnClose;
  bool showing = false;
  std::function<void()> rewardCallbcak;  // the pad's reward, kept while the panel shows

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("descriptionText", descriptionText);
    v("rvButton", rvButton);
    v("btnClose", btnClose);
  }

  void Awake() override;
  void OnDestroy() override;

  // Opens the panel for the step after `level` (ignored while it shows).
  void ShowUI(std::function<void()> callback, int level);
  void HideUI();
  void Close() { HideUI(); }
  void ShowRV();
  void CloseRV() { HideUI(); }
  void HandleRVReward(bool shouldReward);

  // "永久增加小费{0}%" for the step after `level`.
  static std::string OfferText(int level);

 private:
  void Reward();
  int rvListener_ = -1;
  int closeListener_ = -1;
};

}  // namespace bistro
