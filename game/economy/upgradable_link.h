// What the level registry knows of an upgrade pad until pads are built: the
// pad component implements IUpgradable, and the level caches the active ones.
#pragma once

namespace bistro {

class IUpgradable {
 public:
  virtual ~IUpgradable() = default;
};

}  // namespace bistro
