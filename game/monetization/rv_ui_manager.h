// RVUIManager: the booster offer. Stepping on a booster opens it: the
// booster's title and description, its preview image where it has one, and
// either the free button (while the booster is free) or the gems (25) and
// video buttons. The video buttons show only while a video is ready. Taking
// the booster grants its effect and scales the model away (a spawned booster
// is then destroyed, a permanent one hidden). Closing destroys a spawned
// booster too; walking off only closes the offer.
//
// It also owns the running-booster rows: ReportTimer adds one; rows whose
// time ran out are dropped every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace bistro {

class Booster;
class BoosterTimerUI;

class RVUIManager final : public Component {
  BISTRO_COMPONENT(RVUIManager)
 public:
  static inline Ref<RVUIManager> Instance;
  BISTRO_STATIC_RESET(RVUIManager::Instance, Scene);
  // Boosters granted through the offer in this run (free, gems or video).
  static inline int boostersGiven = 0;
  BISTRO_STATIC_RESET(RVUIManager::boostersGiven, World);

  static constexpr int kGemsPrice = 25;
  static constexpr float kVisualOpenScale = 1.5f;
  static constexpr float kVisualOpenTime = 0.25f;
  static constexpr float kVisualTakeTime = 0.5f;
  static constexpr float kVideoUseTime = 30;
  static constexpr const char* kNoGemsTip = "钻石不足！";

  Ref<GameObject> popup;
  Ref<ui::Text> titleText;
  Ref<ui::Text> descriptionText;
  Ref<ui::Button> rvButton;
  Ref<ui::Button> rvButton2;
  Ref<GameObject> firstTimeGroup;  // the free button's group
  Ref<GameObject> defaultGroup;    // gems and video
  Ref<ui::Button> freeButton;
  Ref<ui::Button> gemsButton;
  Ref<ui::Button> closeButton;
  Ref<GameObject> timersParent;
  Ref<BoosterTimerUI> timerRowPrefab;
  Ref<ui::RawImage> rawImg;
  Ref<ui::Text> imgDescText;
  Ref<Booster> booster;  // on offer
  std::vector<Ref<BoosterTimerUI>> boosterTimerUIs;

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("titleText", titleText);
    v("descriptionText", descriptionText);
    v("rvButton", rvButton);
    v("rvButton2", rvButton2);
    v("firstTimeGroup", firstTimeGroup);
    v("defaultGroup", defaultGroup);
    v("freeButton", freeButton);
    v("gemsButton", gemsButton);
    v("closeButton", closeButton);
    v("timersParent", timersParent);
    v("timerRowPrefab", timerRowPrefab);
    v("rawImg", rawImg);
    v("imgDescText", imgDescText);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ShowUI(Booster& b);
  void HideUI(bool destroyBooster);
  void BuyFree();
  void BuyWithGems();
  void ShowRV();
  void ClickClose();
  void CloseRV() { HideUI(true); }
  void HandleRVReward(bool shouldReward);
  void ReportTimer(float t, const std::string& title);

  // The video placement of a booster kind; empty for a kind without one.
  static std::string GetAdType(const std::string& boosterName);

 private:
  void Grant(Booster& b);
  void RecordFreeUse(const Booster& b);
};

}  // namespace bistro
