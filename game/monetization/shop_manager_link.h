// What other systems ask of the shop until it is built: ShowUI opens it.
// No shop is live until one sets Instance; then calls reach it.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IShopManager {
 public:
  virtual ~IShopManager() = default;
  // isClick false: opens only when the shop's rewarded video is ready.
  virtual void ShowUI(bool isClick) = 0;

  static inline Ref<IShopManager> Instance;
  BISTRO_STATIC_RESET(IShopManager::Instance, World);
};

}  // namespace bistro
