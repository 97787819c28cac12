// Upgradable: a station's upgrade pad, the second coin sink of a bought
// station (cooker, drink machine, truck bay, waiter, unloader, idle booth).
// It holds the station's forms in order (UpgradeLevel children); paying the
// next level's price hides the current form's root and shows the next one.
// Cookers and drink machines on the new root start fresh and restore the
// shared saved piles; workers and the idle booth stay and read currIdx.
//
// How far a pad may go is capped: maxUpgradeLevel (5 by default) or, from
// level 5 on, the level number. After being enabled or upgraded the pad
// refuses the character for 1 s of game time, so it must step off and on.
//
// Saved: savePrefix + "currIdx" and "amtLeft" on every upgrade, "amtLeft" also after
// every payment. savePrefix is "LVL" + level number + the pad object's name
// unless set with SetCustomSavePrefix (the idle booth: "IdleBooth").
//
// A pad with no levels, or with a level that is missing or has no root, is a
// broken level file: it is reported as an asset error at start and the pad
// stays disarmed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/coin_collector.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/upgradable_link.h"
#include "game/economy/upgrade_level.h"

namespace bistro {

// Which cooked item the cookers under a pad produce: the first entry whose
// `name` occurs in the pad object's name decides.
struct CookerDatas {
  std::string name;
  Ref<GameObject> obj;
};

class Upgradable : public Component, public ICoinCollector, public IUpgradable {
  BISTRO_COMPONENT(Upgradable)
 public:
  static constexpr const char* kCurrIdxKey = "currIdx";
  static constexpr const char* kAmtLeftKey = "amtLeft";
  static constexpr const char* kMaxedMessage = "满级";
  static constexpr const char* kAdPlacement = "upgradable";
  static constexpr float kRetriggerDelay = 1.0f;  // seconds of game time after enabling or upgrading
  static constexpr int kTutorialUpgradeStep = 9;
  static constexpr int kLevelCapFrom = 5;  // from this level number on, the cap is the level number

  std::vector<Ref<UpgradeLevel>> upgradeLevels;
  std::vector<CookerDatas> cookerDatas;
  // How level files write cookerDatas: two lists of the same length, turned
  // into cookerDatas when the pad wakes (a length mismatch is an asset error).
  std::vector<std::string> cookerDataNames;
  std::vector<Ref<GameObject>> cookerDataObjs;
  int currIdx = 0;
  Ref<CostCanvas> costCanvas;
  int amtLeft = 0;
  bool showDebug = false;
  bool canUpgrade = true;
  std::string savePrefix;
  double enableTime = 0;  // game time, in double so the 1 s guard ends on its frame
  int maxUpgradeLevel = 5;
  std::string displayName;
  bool customSavePrefix = false;

  template <class V>
  void Fields(V& v) {
    v("upgradeLevels", upgradeLevels);
    v("cookerDataNames", cookerDataNames);
    v("cookerDataObjs", cookerDataObjs);
    v("currIdx", currIdx);
    v("costCanvas", costCanvas);
    v("amtLeft", amtLeft, kNonNegative);
    v("showDebug", showDebug);
    v("canUpgrade", canUpgrade);
    v("maxUpgradeLevel", maxUpgradeLevel, kNonNegative);
    v("displayName", displayName);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // ICoinCollector.
  bool AddCoins(int amt, bool useCoins) override;
  void EnterArea() override;
  void LeaveArea() override;
  bool CanTrigger() override;
  int GetAmountLeft() override { return amtLeft; }
  bool HasVideoUnlock() override { return true; }

  // IUpgradable.
  int GetCurrIdx() const override { return currIdx; }
  const GameObject* GetCurrentRoot() const override;

  // Advances one level. boosterUpgrade: not paid with coins (a rewarded video
  // or the upgrade booster); it is then not counted as a paid upgrade.
  virtual void Upgrade(bool boosterUpgrade);

  bool HasUpgrade() const;
  // Payable now: in the scene, armed (canUpgrade) and its collider on (not maxed).
  bool IsArmed() const;
  // The level at min(count - 1, currIdx); null for a pad without levels.
  UpgradeLevel* GetCurrent() const;
  int GetUpgradeNum() const { return currIdx; }
  void SetCanUpgrade(bool value);
  // Must come before the pad's start step.
  void SetCustomSavePrefix(const std::string& custom);

  // Level i costs costs[min(count - 1, i)]; an empty list changes nothing.
  void SetCosts(std::span<const int> costs);
  void LoadCosts();
  void Load();
  void Refresh();
  void HideAll();
  void ShowAll();
  // Deletes the saved "currIdx" and "amtLeft".
  void Clear();

  // What makes this pad unusable, one message per fault naming the pad and
  // the field (no levels, a missing level, a level without a root). The start
  // step reports them as an asset error; a level check may ask earlier.
  std::vector<std::string> LevelFileErrors() const;

  // The highest index this pad may reach on level `levelNumber`.
  static int CapForLevel(int levelNumber, int padCap) {
    return levelNumber >= kLevelCapFrom ? levelNumber : padCap;
  }

 private:
  bool CheckLevels();
  void AssignCookedItems();
  void ShowLevel(int idx);
  void SetColliderEnabled(bool on);
  int LevelCount() const { return static_cast<int>(upgradeLevels.size()); }
  bool broken_ = false;  // the level file gave it no usable levels
};

}  // namespace bistro
