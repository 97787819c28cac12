// Booster: a pick-up on the restaurant floor (or a permanent scene object)
// that grants an advantage. Walking into its trigger opens the booster offer;
// walking out closes the offer and leaves the booster where it is. The offer
// calls GiveBooster once the player took it (free, gems or a video).
//
// Free use: a first-free booster is free until "hasUsedBooster-" + name is
// set; otherwise levels 0 and 1 grant level0FreeTimes / level1FreeTimes uses
// counted under "hasUsedBoosterLevel-" + level + name; from level 2 on one
// permanent kind per level is free, picked by the manager's freeCode.
//
// The concrete boosters are the subclasses; each declares its own fields and
// calls BoosterFields first.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bistro {

class Booster : public Component {
 public:
  static constexpr const char* kFreeCoins = "Free Coins";
  static constexpr const char* kDoubleEarnings = "2x Earnings";
  static constexpr const char* kFreeUpgrade = "Free Upgrade";
  static constexpr const char* kInfiniteStack = "Infinite Stack";
  static constexpr const char* kCheese = "Cheese";
  static constexpr const char* kMagnet = "Magnet";

  Ref<GameObject> visualGO;  // the model the offer scales
  Ref<GameObject> arrow;     // shown while the booster is free
  std::string boosterName;
  std::string boosterCNName;
  std::string description;
  bool isPermanent = false;  // hidden instead of destroyed after use
  bool isFirstFree = false;
  int level0FreeTimes = 0;
  int level1FreeTimes = 0;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  virtual void GiveBooster() {}
  // The name of the preview render texture, or empty for none.
  virtual std::string GetRT() { return {}; }

  void ShowArrow();
  void HideArrow();

  // Free by any rule (what the offer asks).
  bool IsFree() const;
  // Free by the first-free or the level 0/1 rule (what the arrow asks everywhere).
  bool IsFreeByUseCounts() const;
  // The manager's freeCode under which the arrow shows this kind as the level's free one; 0: never.
  virtual int FreeCode() const { return 0; }
  // The freeCode that makes a booster of this name free from level 2 on (what the offer asks).
  static int FreeCodeOfName(const std::string& name);

  // Saved free-use keys.
  static std::string UsedKey(const std::string& name) { return "hasUsedBooster-" + name; }
  static std::string LevelUsedKey(int level) { return "hasUsedBoosterLevel-" + std::to_string(level); }
  static std::string LevelUsedKey(int level, const std::string& name) { return LevelUsedKey(level) + name; }
  // The level being played: the level manager's, or the saved number without one.
  static int CurrentLevelNumber();

 protected:
  template <class V>
  void BoosterFields(V& v) {
    v("visualGO", visualGO);
    v("arrow", arrow);
    v("boosterName", boosterName);
    v("boosterCNName", boosterCNName);
    v("description", description);
    v("isPermanent", isPermanent);
    v("isFirstFree", isFirstFree);
    v("level0FreeTimes", level0FreeTimes, kNonNegative);
    v("level1FreeTimes", level1FreeTimes, kNonNegative);
  }
  // The arrow from the permanent rule too (magnet, cheese, unlimited stack).
  bool FreeByPermanentRule() const;

 private:
  bool IsCook(Collider& other) const;
};

}  // namespace bistro
