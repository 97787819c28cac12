// The feedback and ad step that ends every handled stay call of a carrier
// (a light vibration, one sound, the station interstitial), and the
// completion of that interstitial, as the carrier calls them until the step
// is built. Instance is the live implementation; with none the step does
// nothing, so the flags an action raised stay raised.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class Player;

class ICarrierFeedback {
 public:
  virtual ~ICarrierFeedback() = default;
  // Reads and clears the carrier's adTrigger, hapticTrigger, pickupTrigger, dropTrigger, buyingTrigger.
  virtual void EndOfStay(Player& carrier) = 0;
  virtual void MyInterstitialCompleteCallback(Player& carrier) = 0;

  static inline Ref<ICarrierFeedback> Instance;
  BISTRO_STATIC_RESET(ICarrierFeedback::Instance, World);
};

}  // namespace bistro
