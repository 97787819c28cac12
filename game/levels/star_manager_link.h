// What other systems ask of the star bar until it is built. Instance is the
// live star manager, none until one sets it.
#pragma once

#include "engine/core/ref.h"

namespace bistro {

class IStarManager {
 public:
  virtual ~IStarManager() = default;
  virtual bool showStars() const = 0;
  virtual void SetShowStars(bool show) = 0;
  virtual void Refresh() = 0;

  static inline Ref<IStarManager> Instance;
};

}  // namespace bistro
