// What stations, workers and the level registry know of an upgrade pad: the
// pad component (Upgradable) implements IUpgradable, and the level caches the
// active ones. Workers under a pad read its current upgrade index; rebuilt
// stations (cookers, drink machines) ask whether they sit on its current form.
#pragma once

namespace bistro {

class GameObject;

class IUpgradable {
 public:
  virtual ~IUpgradable() = default;
  // The pad's current upgrade index (0: not upgraded yet).
  virtual int GetCurrIdx() const = 0;
  // The root of the pad's current form, or null when it has no forms (every
  // station under it then counts as current).
  virtual const GameObject* GetCurrentRoot() const { return nullptr; }
};

}  // namespace bistro
