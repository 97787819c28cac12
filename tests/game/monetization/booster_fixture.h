// The shipped restaurant with its boosters: the scene's manager, offer,
// holder and unlimited stack, a fake distribution SDK for the offer's videos,
// and helpers to put a booster down and to look at the offer.
#pragma once

#include <string>
#include <vector>

#include "../levels/shipped_fixture.h"
#include "engine/assets/resources.h"
#include "engine/ui/button.h"
#include "fake_distribution_use.h"
#include "game/items/main_player.h"
#include "game/monetization/booster.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/booster_timer_ui.h"
#include "game/monetization/rv_ui_manager.h"
#include "game/presentation/popup_slide.h"
#include "platform/fake_distribution_sdk.h"

namespace bistro::testing {

class BoosterFixture : public ShippedFixture {
 protected:
  // The restaurant on level `number`; false (with a failure) when a piece is missing.
  bool Open(int number) {
    OpenRestaurant(number);
    manager = BoosterManager::Instance.Get();
    offer = RVUIManager::Instance.Get();
    cook = MainPlayer::Instance.Get();
    EXPECT_NE(manager, nullptr);
    EXPECT_NE(offer, nullptr);
    EXPECT_NE(cook, nullptr);
    return manager && offer && cook;
  }

  // The shipped booster template `name` ("Boosters/Magnet").
  GameObject* Template(const std::string& name) {
    GameObject* t = Resources::Load(name);
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  // A copy of the template on the floor at `at`, as the manager would put it.
  Booster* Put(const std::string& name, const Vector3& at = {0, 0, 30}) {
    GameObject* t = Template(name);
    if (!t) return nullptr;
    GameObject* copy = world->Instantiate(*t, at, t->transform().rotation());
    return copy->GetComponent<Booster>();
  }
  // Opens the offer for `b` and waits for its slide.
  void Offer(Booster& b) {
    offer->ShowUI(b);
    RunSeconds(popup_slide::kDuration + 0.1f);
  }
  bool Shown(const Ref<ui::Button>& button) const {
    return button.Get() && button->gameObject().activeInHierarchy();
  }
  bool PopupOpen() const { return offer->popup.Get() && offer->popup->activeSelf(); }
  std::vector<std::string> Used() const { return manager->usedBoosters; }

  FakeDistributionSdk distribution;
  UseDistribution useDistribution{distribution};
  BoosterManager* manager = nullptr;
  RVUIManager* offer = nullptr;
  MainPlayer* cook = nullptr;
};

}  // namespace bistro::testing
