/*
 * Trades a rewarded video for a spell of doubled earnings and keeps the button's visibility in
 * step. Awake hooks up the click, Start decides once whether there is an offer, and Update shows
 * or hides the button each frame from that answer and the cook's multiplier.
 */
#include "game/monetization/boost_button.h"

#include "engine/core/component_impl.h"
#include "engine/ui/button.h"
#include "game/items/main_player.h"
#include "game/monetization/booster.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/rv_ui_manager.h"
#include "game/monetization/zendle_helper.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void BoostButton::Awake() {
  GameObject* button = buttonGO.Get();
  if (!button) return;
  if (auto* b = button->GetComponent<ui::Button>()) {
    // The listener holds a Ref and resolves it at click time, so a click does nothing when it
    // yields null.
    Ref<BoostButton> self = this;
    b->onClick.AddListener([self] {
      if (BoostButton* me = self.Get()) me->OnClick();
    });
  }
}

void BoostButton::SetShown(bool on) {
  if (GameObject* button = buttonGO.Get()) button->SetActive(on);
}

void BoostButton::Start() {
  // Asked only here: Update relies on the stored answer and does not query the SDK again.
  hasAd = BoosterManager::Instance.Get() && Publisher::Current().IsRewardedVideoAvailable(kPlacement);
  SetShown(hasAd);
}

void BoostButton::Update() {
  MainPlayer* cook = MainPlayer::Instance.Get();
  // Doubled earnings win over an available video; once the multiplier drops below 2 the button
  // returns.
  if (cook && cook->coinMultiplier >= 2)
    SetShown(false);
  else if (hasAd)
    SetShown(true);
}

void BoostButton::OnClick() {
  Ref<BoostButton> self = this;
  ZendleHelper::ShowUnPausedRewardedVideo(
      [self](bool success) {
        // A video that did not succeed grants and reports nothing. The reward below does not
        // depend on this button still existing; only the hiding does.
        if (!success) return;
        if (MainPlayer* cook = MainPlayer::Instance.Get()) cook->EnableDoubleEarnings(kBoostTime);
        if (BoosterManager* manager = BoosterManager::Instance.Get())
          manager->ReportUse(kBoostTime, Booster::kDoubleEarnings);
        if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(kBoostTime, kTimerTitle);
        Publisher::Current().TrackCustomEvent(std::string("UIRVBooster:") + Booster::kDoubleEarnings);
        if (BoostButton* me = self.Get()) me->SetShown(false);
      },
      kPlacement);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoostButton)
