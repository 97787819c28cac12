// RVCoinsUIManager: the VIP coins offer. Touching the coin card a VIP table
// left opens it (when the coin video is ready): take the coins, or three times
// as much for a video, for gems, or for free where the popup has a free
// button. The two extra shares are coin cards made at the cook, each worth the
// group's first coin, that fly straight into the cook.
//
// One offer at a time: a second opening while one shows is refused, and the
// caller then collects that group plainly so no coins are stranded. Every way
// out of the popup collects the group; only the video waits for its answer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coin_collect_reporter.h"

namespace bistro {

class CoinGroup;

class RVCoinsUIManager final : public Component {
  BISTRO_COMPONENT(RVCoinsUIManager)
 public:
  static constexpr const char* kPlacement = "box_mfzs";
  static constexpr const char* kInterstitial = "game_fail";
  static constexpr const char* kUsedFreeKey = "hasUsedVIPCoinsMultiplier";
  static constexpr int kMultiplier = 3;
  static constexpr int kGemsPrice = 15;
  static constexpr const char* kTipNoGems = "钻石不足！";

  static inline Ref<RVCoinsUIManager> Instance;
  BISTRO_STATIC_RESET(RVCoinsUIManager::Instance, World);

  Ref<GameObject> popup;
  Ref<ui::Text> titleText;
  Ref<ui::Text> descriptionText;
  Ref<ui::Button> rvButton;
  Ref<ui::Text> coinCountText;
  Ref<ui::Text> multipliedCoinCountText;
  Ref<GameObject> coinPrefab;      // a single coin (kept for the scene; the shares are cards)
  Ref<GameObject> coinCardPrefab;  // an extra share
  Ref<ui::Button> closeButton;
  Ref<ui::Button> freeButton;  // optional: a free triple
  Ref<ui::Button> gemsButton;  // optional: a triple for gems

  Ref<CoinGroup> coinGroup;
  Ref<ICoinCollectReporter> table;
  bool showing = false;

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("titleText", titleText);
    v("descriptionText", descriptionText);
    v("rvButton", rvButton);
    v("coinCountText", coinCountText);
    v("multipliedCoinCountText", multipliedCoinCountText);
    v("coinPrefab", coinPrefab, kTemplate);
    v("coinCardPrefab", coinCardPrefab, kTemplate);
    v("closeButton", closeButton);
    v("freeButton", freeButton);
    v("gemsButton", gemsButton);
  }

  void Awake() override;
  void OnDestroy() override;

  // False (nothing remembered) while another offer shows or with no popup.
  bool ShowUI(CoinGroup& group, ICoinCollectReporter* payer);
  void HideUI();
  void Close();
  void CloseRV();
  void BuyFree();
  void BuyWithGems();
  void ShowRV();
  void HandleRVReward(bool shouldReward);
  void CollectCoinsCard(int multiplier);
};

}  // namespace bistro
