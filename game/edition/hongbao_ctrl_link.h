// The red-envelope check as the town's scene hook asks for it until the red
// envelopes are built. Instance is the live controller; with none no envelope
// is offered and the handler is not called.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IHongbaoCtrl {
 public:
  virtual ~IHongbaoCtrl() = default;
  // `handlerBack` (may be empty) runs when the envelope flow ends.
  virtual void CheckShowHongbao(std::function<void()> handlerBack) = 0;

  static inline Ref<IHongbaoCtrl> Instance;
  BISTRO_STATIC_RESET(IHongbaoCtrl::Instance, World);
};

}  // namespace bistro
