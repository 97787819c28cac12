// RVOfflineCoinsCanvas: the idle coins offer, opened when the player empties
// the idle booth: take the coins, or each coin worth three for a video. The
// group's coins are reckoned worth one each (the booth's coin template).
//
// One offer at a time: a second opening while one shows is refused and the
// caller keeps its group. Every way out collects the group.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace bistro {

class CoinGroup;

class RVOfflineCoinsCanvas final : public Component {
  BISTRO_COMPONENT(RVOfflineCoinsCanvas)
 public:
  static constexpr const char* kPlacement = "box_mfzs";
  static constexpr const char* kInterstitial = "game_fail";
  static constexpr int kMultiplier = 3;

  static inline Ref<RVOfflineCoinsCanvas> Instance;
  BISTRO_STATIC_RESET(RVOfflineCoinsCanvas::Instance, World);

  Ref<GameObject> popup;
  Ref<ui::Text> titleText;
  Ref<ui::Text> descriptionText;
  Ref<ui::Button> rvButton;
  Ref<ui::Text> coinCountText;
  Ref<ui::Text> multipliedCoinCountText;
  Ref<ui::Button> closeButton;

  Ref<CoinGroup> coinGroup;
  bool showing = false;

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("titleText", titleText);
    v("descriptionText", descriptionText);
    v("rvButton", rvButton);
    v("coinCountText", coinCountText);
    v("multipliedCoinCountText", multipliedCoinCountText);
    v("closeButton", closeButton);
  }

  void Awake() override;
  void OnDestroy() override;

  // False (nothing remembered) while another offer shows or with no popup.
  bool ShowUI(CoinGroup& group);
  void HideUI();
  void Close();
  void CloseRV();
  void ShowRV();
  void HandleRVReward(bool shouldReward);
  // Every coin of the group becomes worth `multiplier`, then the group flies in.
  void CollectCoins(int multiplier);
};

}  // namespace bistro
