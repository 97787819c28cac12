// What the level registry knows of an upgrade pad until pads are built: the
// pad component implements IUpgradable, and the level caches the active ones.
// Stations and workers under a pad read its current upgrade index.
#pragma once

namespace bistro {

class IUpgradable {
 public:
  virtual ~IUpgradable() = default;
  // The pad's current upgrade index (0: not upgraded yet).
  virtual int GetCurrIdx() const { return 0; }
};

}  // namespace bistro
