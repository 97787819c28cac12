// CarrierFeedback: the step that ends every handled stay call of a carrier,
// and the completion of the station interstitial it asks for.
//
// EndOfStay, for the main character only:
//   1. the first action after walking into a station (canShowAd and
//      adTrigger both set) asks the ad facade for a "playerTriggerStay"
//      interstitial; adConditionsMet is raised first when the publisher SDK
//      would show one (not premium, display conditions met, one available);
//      canShowAd is cleared, so one request is made per entry;
//   2. a light vibration when the step raised hapticTrigger;
//   3. one sound, the first that applies: pickupTrigger the pickup sound,
//      otherwise dropTrigger the drop sound, otherwise buyingTrigger the
//      spend-coin sound; the flag that played is cleared, the others stay set
//      for a later step.
// For every carrier adTrigger and hapticTrigger are cleared.
//
// InterstitialComplete: when the request was showable, the main character's
// ad timer starts over, the no-ads side button flashes (with the switch
// TestingFlashNoAdsButton) and adConditionsMet is cleared.
#pragma once

namespace bistro {

class Player;

class CarrierFeedback {
 public:
  CarrierFeedback() = delete;

  static constexpr const char* kInterstitialType = "playerTriggerStay";

  static void EndOfStay(Player& carrier);
  static void InterstitialComplete(Player& carrier);
  // The publisher SDK would show an interstitial now.
  static bool InterstitialShowable();
};

}  // namespace bistro
