// CarryPad: what the two carry pads share (the carry pad MainPlayerUpgradable
// and the carry-and-speed pad MainPlayerUpgradable2). A carry pad is a coin
// sink on the restaurant floor whose steps raise the cook's carrying capacity
// (and, on the carry-and-speed pad, walking speed). Its progress is kept under
// keys without the level number, so a step bought in one restaurant is owned
// in every later one; the pads of all restaurants carry the same object name.
//
// A step is for sale only while the level allows it: the cook may own as many
// steps as the level number (0-based), so nothing is for sale on the first
// level. A pad that may not sell now shows why on its price display, keeps its
// collider off and refuses coins.
//
// Saved: savePrefix + "currIdx" on every step, savePrefix + "amtLeft" after
// every payment. The main character calls Load() at its start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/coin_collector.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/upgrade_level.h"

namespace bistro {

class CarryPad : public Component, public ICoinCollector {
 public:
  static constexpr const char* kCurrIdxKey = "currIdx";
  static constexpr const char* kAmtLeftKey = "amtLeft";
  // What a pad whose list is empty answers (the list is reported at start).
  static constexpr int kFallbackStackSize = 5;
  static constexpr float kFallbackSpeed = 7;

  std::vector<Ref<UpgradeLevel>> upgradeLevels;
  int currIdx = 0;
  Ref<CostCanvas> costCanvas;
  int amtLeft = 0;
  bool canUpgrade = true;
  std::string savePrefix;
  std::vector<float> speedUpgrades;
  std::vector<int> stackUpgrades;

  template <class V>
  void CarryFields(V& v) {
    v("upgradeLevels", upgradeLevels);
    v("currIdx", currIdx, kNonNegative);
    v("costCanvas", costCanvas);
    v("amtLeft", amtLeft);
    v("canUpgrade", canUpgrade);
    v("speedUpgrades", speedUpgrades);
    v("stackUpgrades", stackUpgrades);
  }

  void Start() override;

  // ICoinCollector.
  bool AddCoins(int amt, bool useCoins) override;
  void EnterArea() override;
  void LeaveArea() override;
  bool CanTrigger() override { return true; }
  int GetAmountLeft() override { return amtLeft; }
  bool HasVideoUnlock() override { return true; }

  void Load();
  virtual void Upgrade();
  bool HasUpgrade() const { return currIdx < StepCount(); }
  // A step may be bought here and now: armed, a next step exists and the level allows it.
  bool ForSale() const;
  UpgradeLevel* GetCurrent() const;
  int GetUpgradeNum() const { return currIdx; }
  void SetCanUpgrade(bool value);
  void Refresh();
  void HideAll();
  void ShowAll();
  int GetStackSize() const;
  float GetSpeed() const;

  // What makes the pad unusable (no steps, a missing step or root, an empty
  // capacity list), one message each naming the pad and the field.
  std::vector<std::string> LevelFileErrors() const;

 protected:
  int StepCount() const { return static_cast<int>(upgradeLevels.size()); }
  // The prefix of its saved keys.
  virtual std::string SavePrefixFor() const = 0;
  // What the display says while the next step waits for a later level.
  virtual const char* LockedMessage() const = 0;
  // Whether the cook walks at this pad's speeds (an empty speed list is then a fault).
  virtual bool UsesSpeeds() const { return false; }
  // After the saved state is read.
  virtual void OnLoaded() {}
  // At the start of Refresh, after the level caption.
  virtual void OnRefresh() {}
  // After a step is taken and saved.
  virtual void OnUpgraded() {}
  int StackAt(int idx) const;
  float SpeedAt(int idx) const;

 private:
  void ShowStep(int idx);
  void SetColliderEnabled(bool on);
  bool broken_ = false;
};

}  // namespace bistro
