// What the main character asks of the player-upgrade pads of its level until
// the pads are built. Both carry pads (the carry pad and the carry-and-speed
// pad) implement IMainPlayerUpgradable; the tips pad implements
// ITipsUpgradable. The character finds them on the level's pad objects.
#pragma once

namespace bistro {

class IMainPlayerUpgradable {
 public:
  virtual ~IMainPlayerUpgradable() = default;
  virtual void Load() = 0;                 // restores its saved step
  virtual int GetUpgradeNum() const = 0;   // its currIdx
  virtual int GetStackSize() const = 0;    // carrying capacity at the current step
  virtual float GetSpeed() const = 0;      // walking speed at the current step
};

class ITipsUpgradable {
 public:
  virtual ~ITipsUpgradable() = default;
  virtual void Load() = 0;
};

}  // namespace bistro
