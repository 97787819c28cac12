// The free-unlock offer popup as a coin sink opens it until the popup is
// built: a rewarded video pays the sink's remaining amount. Instance is the
// live popup; with none no offer can open and coins pour as usual.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IVideoUpgradeManager {
 public:
  virtual ~IVideoUpgradeManager() = default;
  // videoCallback: the video paid out. closeCallback: the popup was closed.
  virtual void ShowUI(std::function<void()> videoCallback, std::function<void()> closeCallback) = 0;
  virtual void HideUI() = 0;

  static inline Ref<IVideoUpgradeManager> Instance;
  BISTRO_STATIC_RESET(IVideoUpgradeManager::Instance, World);
};

}  // namespace bistro
