// CoinInheritCanvas: the start bonus of a new restaurant. The completion panel
// remembers the coins left in the wallet under "LastLevelCoins" when the
// player goes on; half a second after this canvas is enabled in the next
// level, a popup offers a bonus drawn from the band the carried amount falls
// in (a carried amount above every band uses the band with the largest upper
// bound). Take it (times the cook's coin multiplier) or watch a video for one
// more share; either clears the key. Closing leaves the offer pending for the
// next time the canvas is enabled. The popup only opens while its video is
// ready.
//
// Bands come from the scene. With none there is no offer (one warning); a
// band whose bonus range is written backwards is read as the ordered range
// (one warning). A negative saved amount means nothing is pending.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/edition/allot_start_coins.h"

namespace bistro {

class CoinInheritCanvas final : public Component {
  BISTRO_COMPONENT(CoinInheritCanvas)
 public:
  static constexpr const char* kKey = "LastLevelCoins";
  static constexpr int kNone = -1;
  static constexpr const char* kPlacement = "level_up_mfzs";
  static constexpr float kShowDelay = 0.5f;

  static inline Ref<CoinInheritCanvas> Instance;
  BISTRO_STATIC_RESET(CoinInheritCanvas::Instance, World);

  Ref<GameObject> popup;
  Ref<ui::Text> coinReward;
  Ref<ui::Button> rvButton;
  Ref<ui::Button> getButton;
  Ref<ui::Button> closeButton;
  std::vector<AllotStartCoins> allotStartCoins;
  bool showing = false;
  int GetCoins = 0;  // the bonus on offer

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("coinReward", coinReward);
    v("rvButton", rvButton);
    v("getButton", getButton);
    v("closeButton", closeButton);
    v("allotStartCoins", allotStartCoins);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void ShowUI();
  void HideUI();
  void GetReward();
  void ShowRV();
  void Close();
  void CloseRV();
  void HandleRVReward(bool shouldReward);

  // The bonus for a carried amount: a draw from its band; 0 with no bands.
  int GetStartCoins(int lastCoins);

 private:
  // Adds `shares` times the bonus to the wallet and clears the pending offer.
  void Pay(int shares);

  bool warnedNoBands_ = false;
  bool warnedReversed_ = false;
};

}  // namespace bistro
