// The ad facade's pause flag as the carriers read it until the facade is
// built. Instance is the live facade; with none, no ad is ever on screen.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IAdFacade {
 public:
  virtual ~IAdFacade() = default;
  virtual bool IsInAd() const = 0;  // a full-screen ad is under way

  static inline Ref<IAdFacade> Instance;
  BISTRO_STATIC_RESET(IAdFacade::Instance, World);
  static bool InAd() {
    IAdFacade* f = Instance.Get();
    return f && f->IsInAd();
  }
};

}  // namespace bistro
