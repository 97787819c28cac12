// What an upgrade pad knows of the idle booth until the booth is built: the
// booth component implements IIdleBooth, and a pad under a booth charges the
// booth's upgrade prices.
#pragma once

namespace bistro {

class IIdleBooth {
 public:
  virtual ~IIdleBooth() = default;
};

}  // namespace bistro
