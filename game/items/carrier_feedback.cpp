/*
 * Turns the one-shot flags that a carrier's actions raise into an ad request, a vibration and a
 * sound. EndOfStay consumes the flags, and adConditionsMet carries the outcome of the showable
 * check over to InterstitialComplete.
 */
#include "game/items/carrier_feedback.h"

#include "engine/core/ref.h"
#include "game/items/main_player.h"
#include "game/items/player.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {

bool CarrierFeedback::InterstitialShowable() {
  const PublisherSdk& sdk = Publisher::Current();
  return !sdk.IsPremium() && sdk.AreInterstitialDisplayConditionsMet() && sdk.IsInterstitialAvailable();
}

void CarrierFeedback::EndOfStay(Player& carrier) {
  if (carrier.isMainPlayer) {
    if (carrier.canShowAd && carrier.adTrigger) {
      // Raised before the request because InterstitialComplete does nothing without it. The
      // request goes out, and canShowAd is cleared, even when the check fails.
      if (InterstitialShowable()) carrier.adConditionsMet = true;
      carrier.canShowAd = false;
      // The callback may run after the carrier is gone, so it holds a Ref and checks it.
      Ref<Player> self = &carrier;
      ZendleHelper::ShowUnPausedInterstitial(
          [self] {
            if (Player* p = self.Get()) p->MyInterstitialCompleteCallback();
          },
          false, kInterstitialType);
    }
    if (carrier.hapticTrigger)
      if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticLight();
    SoundManager* sounds = SoundManager::Instance();
    // With pickupTrigger and dropTrigger both set, this step plays the pickup sound and the next
    // one the drop sound. A flag is cleared even when there is no SoundManager.
    if (carrier.pickupTrigger) {
      if (sounds) sounds->PlayPickupSound();
      carrier.pickupTrigger = false;
    } else if (carrier.dropTrigger) {
      if (sounds) sounds->PlayDropSound();
      carrier.dropTrigger = false;
    } else if (carrier.buyingTrigger) {
      if (sounds) sounds->PlaySpendCoinSound();
      carrier.buyingTrigger = false;
    }
  }
  carrier.adTrigger = false;
  carrier.hapticTrigger = false;
}

void CarrierFeedback::InterstitialComplete(Player& carrier) {
  if (!carrier.adConditionsMet) return;
  if (MainPlayer* main = MainPlayer::Instance.Get()) main->ResetAdTimer();
  if (ABTestManager::TestingFlashNoAdsButton)
    if (NoAdsSideButton* button = NoAdsSideButton::Instance.Get()) button->Flash();
  carrier.adConditionsMet = false;
}

}  // namespace bistro
