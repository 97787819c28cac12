// WaiterPickup: a station a waiter can load from, as the waiter sees it.
// Cookers and drink machines implement it; the level lists them cookers
// first, then drink machines (Level::GetWaiterPickups). Both stations
// override every operation; the defaults (nothing ready, no dish, closed)
// only let stand-ins leave out what they do not need.
#pragma once

#include "engine/math/math.h"

namespace bistro {

class Food;

class WaiterPickup {
 public:
  virtual ~WaiterPickup() = default;
  // Items a carrier can take now (a cooker's output pile, a machine's cups).
  virtual int GetReadyItemsCount() const { return 0; }
  // What the station makes; none when its item template names no Food.
  virtual Food* GetFood() const { return nullptr; }
  // The station's object is active in the scene (unlocked).
  virtual bool IsActive() const { return false; }
  // Everything the station holds, finished or not (a cooker counts its belt).
  virtual int GetTotalItemsCount() const { return 0; }
  // Where a waiter stands to load: the child named "WaiterTarget".
  virtual Vector3 GetWaiterTarget() const { return {0, 0, 0}; }
};

}  // namespace bistro
