/*
 * Opens the shop on a click, wired up in Awake, and pulses the button's size when Flash is called.
 */
#include "game/monetization/no_ads_side_button.h"

#include "engine/core/component_impl.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/monetization/shop_manager_link.h"

namespace bistro {

void NoAdsSideButton::Awake() {
  Instance = this;
  if (auto* button = GetComponent<ui::Button>()) {
    // The listener holds a Ref and looks it up on each click, so a click after this component is
    // gone does nothing.
    Ref<NoAdsSideButton> self = this;
    button->onClick.AddListener([self] {
      if (NoAdsSideButton* b = self.Get()) b->Click();
    });
  }
}

void NoAdsSideButton::Start() { startLocalPos = transform().localPosition(); }

void NoAdsSideButton::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void NoAdsSideButton::Flash() {
  Transform& t = transform();
  tween::Kill(t);  // a flash under way starts over
  // Kill can stop a pulse halfway; without the reset the new flash would start from that size.
  t.SetLocalScale({1, 1, 1});
  tween::Sequence seq = tween::NewSequence(*this);
  for (int i = 0; i < kFlashPulses; ++i) {
    seq.Append(tween::Scale(t, kFlashScale, kFlashHalfPulse).SetEase(Ease::InSine));
    seq.Append(tween::Scale(t, 1.0f, kFlashHalfPulse).SetEase(Ease::OutSine));
  }
}

void NoAdsSideButton::Click() {
  if (IShopManager* shop = IShopManager::Instance.Get()) shop->ShowUI(true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::NoAdsSideButton)
