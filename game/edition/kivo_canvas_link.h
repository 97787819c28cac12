// The distribution screen pieces (mini video, native advert) as the popups
// that come and go ask for them. Instance is the live main canvas, none until
// one sets it; with none the calls do nothing.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class IKivoCanvas {
 public:
  virtual ~IKivoCanvas() = default;
  virtual void ShowMiniVideo() = 0;
  virtual void HideMiniVideo() = 0;
  virtual void ShowNative() = 0;
  virtual void HideNative() = 0;
  virtual bool IsShowingMiniVideo() const = 0;

  static inline Ref<IKivoCanvas> Instance;
  BISTRO_STATIC_RESET(IKivoCanvas::Instance, World);
};

}  // namespace bistro
