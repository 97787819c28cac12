// UnlockArea: a pad on the restaurant floor with a price. While the main
// character stands on it coins pour in from the wallet (the carrier's buying
// branch); once the price is paid the pad disappears and the object it guards
// (a table, a station, a worker) pops into view. Pads that guard a station or
// a worker charge the price table's unlock price instead of their scene price.
//
// Saved under savePrefix ("LVL" + level number + the pad object's name):
// "unlocked" (1 once unlocked) and "amtLeft" (what remained after the last
// payment; below 0 after an overpayment). A restored unlock replays Unlock
// without the pop-in, so the group step, the tutorial report, the ad request,
// the haptic pulse and the hint reports happen again at every start.
//
// While locked, a station or table the pad guards shows as a faint ghost
// where it will stand (locked_ghost.h); the unlock removes it.
//
// The level exit's pad derives from this one and overrides the start step,
// AddCoins and Unlock.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/economy/coin_collector.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/upgrade_group.h"

namespace bistro {

class UnlockArea : public Component, public ICoinCollector {
  BISTRO_COMPONENT(UnlockArea)
 public:
  static constexpr const char* kUnlockedKey = "unlocked";
  static constexpr const char* kAmtLeftKey = "amtLeft";
  static constexpr const char* kInterstitialType = "unlockArea";
  static constexpr float kScaleInDuration = 1;

  Ref<GameObject> visualRoot;  // shown while locked
  Ref<CostCanvas> costCanvas;
  Ref<GameObject> unlockedGO;  // what the pad guards; hidden until unlocked
  Ref<UpgradeGroup> upgradeGroup;  // optional: one step on every unlock
  int cost = 0;                // the full price
  int amtLeft = 0;             // what remains to pay
  std::string savePrefix;
  bool reportToTutorial = false;
  bool canVideoUnlock = true;

  template <class V>
  void Fields(V& v) {
    v("visualRoot", visualRoot);
    v("costCanvas", costCanvas);
    v("unlockedGO", unlockedGO);
    v("upgradeGroup", upgradeGroup);
    v("cost", cost, kNonNegative);
    v("amtLeft", amtLeft, kNonNegative);
    v("reportToTutorial", reportToTutorial);
    v("canVideoUnlock", canVideoUnlock);
  }

  // ICoinCollector. AddCoins is true when this payment unlocked the pad;
  // useCoins false (a rewarded video paid) does not count as a paid unlock.
  bool AddCoins(int amt, bool useCoins) override;
  void EnterArea() override;
  void LeaveArea() override;
  bool CanTrigger() override { return true; }
  int GetAmountLeft() override { return amtLeft; }
  bool HasVideoUnlock() override { return canVideoUnlock; }

  // Builds the prefix, hides the guarded object, takes the price (LoadCosts),
  // restores the saved state (Load) and shows the price.
  void Start() override;
  // Fresh (scaleIn: the guarded object pops in, its cookers start empty) or restored.
  virtual void Unlock(bool scaleIn);

  // A restored unlock first (Unlock(false)), then the saved remainder.
  void Load();
  // The price table's unlock price of the first station kind found among the
  // pad's descendants (inactive ones too): cooker, unloader, waiter, truck,
  // drink machine. None found: the scene price stays.
  void LoadCosts();
  void SetCost(int c);  // cost and amtLeft, and the display
  void UpdateCostText();
  // Shows or hides the price display and switches the pad's collider. A pad
  // this class has already unlocked stays without display and collider.
  void SetCanUnlock(bool value);
  // Deletes both saved keys (the developers' level reset).
  void Clear();

  // "LVL" + level number + the pad object's name.
  std::string BuildSavePrefix() const;
  bool IsOpened() const { return opened_; }
  // The faint copy of a guarded station or table, shown while the pad is locked.
  GameObject* lockedGhost() const { return ghost_.Get(); }
  // Payable now: in the scene, not opened, its collider on (not disarmed).
  bool IsArmed() const;

 protected:
  void SetPadColliders(bool enabled);
  const std::string& Prefix();
  Ref<GameObject> ghost_;  // made at start while locked, gone at the unlock
  bool opened_ = false;  // set by this class's Unlock: visuals gone, guarded object shown
};

}  // namespace bistro
