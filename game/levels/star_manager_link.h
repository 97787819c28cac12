// What other systems ask of the star bar until it is built. Instance is the
// live star manager, none until one sets it. The point and star operations
// default to no effect (and no points), so a scene without a star bar plays on.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"

namespace bistro {

class IStarManager {
 public:
  virtual ~IStarManager() = default;
  virtual bool showStars() const = 0;
  virtual void SetShowStars(bool show) = 0;
  virtual void Refresh() = 0;

  // Satisfaction points earned on the current level so far.
  virtual int curLevelPoints() const { return 0; }
  // A table paid: points from its patience display.
  virtual void AddPoints(int points) { (void)points; }
  // A group left unserved.
  virtual void ReducePoints(int points) { (void)points; }
  // A star flying up from a paying customer.
  virtual void SpawnStar(const Vector3& position) { (void)position; }

  static inline Ref<IStarManager> Instance;
  BISTRO_STATIC_RESET(IStarManager::Instance, World);
};

}  // namespace bistro
