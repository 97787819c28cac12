// TipsUpgradable: the tips pad. Each step raises every table tip by 20 %; a
// step is paid by watching a rewarded video, offered by the tips panel
// (UpgradeTipsCanvas) while the cook stands on the pad. The cook may own two
// tips steps per level number (0-based), upgradeCounts in all. The pad is
// armed only while the "level_win_mfzs" video is ready (checked every 5 s).
//
// Saved: its object name + "currIdx" (no level number: the steps carry over).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/video_collector.h"
#include "game/presentation/theshold_scaler.h"

namespace bistro {

class TipsUpgradable final : public Component, public IVideoCollector {
  BISTRO_COMPONENT(TipsUpgradable)
 public:
  static constexpr const char* kCurrIdxKey = "currIdx";
  static constexpr const char* kLockedMessage = "下一关解锁等级";
  static constexpr const char* kPlacement = "level_win_mfzs";
  static constexpr float kVideoCheckSeconds = 5;
  static constexpr int kPercentPerStep = 20;
  static constexpr int kStepsPerLevel = 2;

  int currIdx = 0;
  Ref<CostCanvas> costCanvas;
  bool canUpgrade = true;
  std::string savePrefix;
  Ref<ui::Text> descText;
  Ref<ThesholdScaler> thesholdScaler;
  int upgradeCounts = 5;
  bool canTrigger = false;
  float checkHasVideoTimes = kVideoCheckSeconds;

  template <class V>
  void Fields(V& v) {
    v("currIdx", currIdx, kNonNegative);
    v("costCanvas", costCanvas);
    v("canUpgrade", canUpgrade);
    v("descText", descText);
    v("thesholdScaler", thesholdScaler);
    v("upgradeCounts", upgradeCounts, kNonNegative);
    v("checkHasVideoTimes", checkHasVideoTimes);
  }

  int CurLevel() const { return currIdx; }

  void Start() override;
  void Update() override;

  // IVideoCollector.
  void EnterArea() override;
  void LeaveArea() override;
  bool CanTrigger() override { return canTrigger; }
  // Opens the tips panel for the next step (closes it).
  void ShowUI() override;
  void HideUI() override;

  void Load();
  // The reward: one step more. A step past upgradeCounts or past what this
  // level allows is refused (a late reward after the pad disarmed).
  void Upgrade();
  bool HasUpgrade() const { return currIdx < upgradeCounts; }
  // Armed, a step left, and the level allows it.
  bool ForSale() const;
  int GetUpgradeNum() const { return currIdx; }
  int GetUpgradeLevel() const { return currIdx; }
  void SetCanUpgrade(bool value);
  void Refresh();

  // The tip after `steps` steps: truncated tip x (1 + 0.2 x steps).
  static int RaiseTip(int tip, int steps);
  // "小费+{0}%" with the bonus `steps` + 1 steps give.
  static std::string NextBonusText(int steps);

 private:
  void SetMarker(bool shown);
  void SetColliderEnabled(bool on);
};

}  // namespace bistro
