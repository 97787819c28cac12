// The reward confirmation popup as the distribution bridge opens it after a
// rewarded video. Instance is the live popup; with none no confirmation shows.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IRewardTips {
 public:
  virtual ~IRewardTips() = default;
  virtual void Show(bool hasBonus, const std::string& adType, const std::string& str) = 0;

  static inline Ref<IRewardTips> Instance;
  BISTRO_STATIC_RESET(IRewardTips::Instance, World);
};

}  // namespace bistro
