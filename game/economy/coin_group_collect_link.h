// The magnet's call to the coin groups of the level until coin drops are
// built: the coin group component implements ICoinGroupCollect.
#pragma once

namespace bistro {

class ICoinGroupCollect {
 public:
  virtual ~ICoinGroupCollect() = default;
  // Every coin of the group flies to the wallet within `seconds`.
  virtual void CollectAllInSeconds(float seconds) = 0;
  // Whether switching the magnet on pulls this group in (only table groups).
  virtual bool ReachedByMagnet() const { return true; }
};

}  // namespace bistro
