// CostCanvas: the world-space price display above a pad (unlock pads, upgrade
// pads, the level exit). It has two alternative layouts, the old dock and the
// new dock; the new-onboarding switch picks the one that shows, and every
// setter writes to both so either can show at any time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bistro {

class CostCanvas final : public Component {
  BISTRO_COMPONENT(CostCanvas)
 public:
  static constexpr const char* kUnlockCaption = "花费";
  static constexpr const char* kLevelCaption = "等级";
  // Where the captions' parents sit while the amount shows, and while it is hidden.
  static inline const Vector3 kOldCaptionShown{-9.24f, -15.3f, -1.2f};
  static inline const Vector3 kNewCaptionShown{0, -15, -0.5f};
  static inline const Vector3 kOldCaptionHidden{0, 0, -1.2f};
  static inline const Vector3 kNewCaptionHidden{0, 0, -0.5f};
  // Ring alphas on and off the pad.
  static constexpr float kRingEnterAlpha = 220.0f / 255.0f;
  static constexpr float kNewRingEnterAlpha = 1;
  static constexpr float kRingLeaveAlpha = 70.0f / 255.0f;
  static constexpr float kNewRingLeaveAlpha = 180.0f / 255.0f;

  Ref<ui::Text> costText;
  Ref<ui::Text> newCostText;
  Ref<ui::Text> levelText;
  Ref<ui::Text> newLevelText;
  Ref<ui::Image> ring;
  Ref<ui::Image> newRing;
  Ref<ui::Image> newRingUnlock;
  Ref<GameObject> level;
  Ref<GameObject> newLevel;
  Ref<GameObject> coin;
  Ref<GameObject> newCoin;
  Ref<ui::Text> messageText;
  Ref<ui::Text> newMessageText;
  Ref<GameObject> oldDock;
  Ref<GameObject> newDock;
  Ref<ui::Image> imgAd;
  std::vector<Ref<GameObject>> upgradeArrows;
  Ref<GameObject> UnlockDock;
  Ref<GameObject> UpgradeDock;

  template <class V>
  void Fields(V& v) {
    v("costText", costText);
    v("newCostText", newCostText);
    v("levelText", levelText);
    v("newLevelText", newLevelText);
    v("ring", ring);
    v("newRing", newRing);
    v("newRingUnlock", newRingUnlock);
    v("level", level);
    v("newLevel", newLevel);
    v("coin", coin);
    v("newCoin", newCoin);
    v("messageText", messageText);
    v("newMessageText", newMessageText);
    v("oldDock", oldDock);
    v("newDock", newDock);
    v("imgAd", imgAd);
    v("upgradeArrows", upgradeArrows);
    v("UnlockDock", UnlockDock);
    v("UpgradeDock", UpgradeDock);
  }

  // Hides both messages, then LeaveArea().
  void Awake() override;
  // Shows the new dock and hides the old one with the new onboarding on, else the reverse.
  void Start() override;

  void SetCost(int cost);
  // Captions "等级" + level; the arrows and the upgrade dock show, the unlock dock hides.
  void SetLevel(int levelNumber);
  // Captions "花费"; the arrows and the unlock dock show, the upgrade dock hides.
  void SetUnlock();
  // The message replaces the price: no arrows, no amounts, no coin icons.
  void SetLockedMessage(const std::string& s);
  // The message shows and the video icon hides; no arrows.
  void SetAdLockedMessage(const std::string& s);
  void EnterArea();
  void LeaveArea();
  void Show();
  void ShowAd();
  void Hide();
  void ShowLevel();
  void HideLevel();
  void Pulse() {}  // the display does not beat

 private:
  void SetArrows(bool active);
  void SetAmounts(bool active);
  void SetRings(bool active);
  void SetMessages(bool active, const std::string* s);
  void PlaceCaptions(const Vector3& oldAt, const Vector3& newAt);
};

}  // namespace bistro
