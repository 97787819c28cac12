// IOrderListener: told after a table pool accepted a delivery (the
// drive-through refreshes its order board through it).
#pragma once

namespace bistro {

class IOrderListener {
 public:
  virtual ~IOrderListener() = default;
  virtual void UpdateUI() = 0;
};

}  // namespace bistro
