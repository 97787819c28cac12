#include "game/items/carrier_feedback.h"

#include "engine/core/component_impl.h"
#include "game/items/player.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"

namespace bistro {

void CarrierFeedback::Awake() { Instance = this; }

void CarrierFeedback::EndOfStay(Player& carrier) {
  if (carrier.isMainPlayer) {
    if (carrier.hapticTrigger)
      if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticLight();
    SoundManager* sounds = SoundManager::Instance();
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

void CarrierFeedback::MyInterstitialCompleteCallback(Player&) {}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CarrierFeedback)
