// CarrierFeedback: the step that ends every handled stay call of a carrier
// (it becomes ICarrierFeedback::Instance when it awakes). For the main
// character only: a light vibration when the step raised hapticTrigger, then
// one sound, the first that applies: pickupTrigger plays the pickup sound,
// otherwise dropTrigger the drop sound, otherwise buyingTrigger the
// spend-coin sound; the flag that played is cleared, the others stay set for
// a later step. For every carrier adTrigger and hapticTrigger are cleared.
//
// Not here yet: the station interstitial ("playerTriggerStay"), which needs
// the ad facade; until it exists no request is made, canShowAd and
// adConditionsMet are left as they are and no completion ever arrives.
#pragma once

#include "engine/core/component.h"
#include "game/items/carrier_feedback_link.h"

namespace bistro {

class CarrierFeedback final : public Component, public ICarrierFeedback {
  BISTRO_COMPONENT(CarrierFeedback)

 public:
  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void EndOfStay(Player& carrier) override;
  void MyInterstitialCompleteCallback(Player& carrier) override;
};

}  // namespace bistro
