/*
 * Presents one booster in a popup and carries out the player's choice. ShowUI() remembers the
 * booster that the buttons act on; the free, gem and video paths each end in Grant(), which
 * applies it, and HideUI(true), which takes it out of the scene. BoosterManager is told when the
 * popup opens and closes. Separately, ReportTimer() adds countdown rows for running boosters, and
 * Update() clears them once they run out.
 */
#include "game/monetization/rv_ui_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "engine/tween/tween.h"
#include "game/economy/player_profile.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "game/monetization/booster.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/booster_timer_ui.h"
#include "game/monetization/shop_manager_link.h"
#include "game/presentation/popup_slide.h"
#include "game/presentation/sound_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

void OnClick(const Ref<ui::Button>& button, RVUIManager& owner, void (RVUIManager::*action)()) {
  ui::Button* b = button.Get();
  if (!b) return;
  Ref<RVUIManager> self = &owner;
  b->onClick.AddListener([self, action] {
    if (RVUIManager* m = self.Get()) (m->*action)();
  });
}

void Show(const Ref<GameObject>& object, bool on) {
  if (GameObject* g = object.Get()) g->SetActive(on);
}

void ShowButton(const Ref<ui::Button>& button, bool on) {
  if (ui::Button* b = button.Get()) b->gameObject().SetActive(on);
}

void SetText(const Ref<ui::Text>& text, const std::string& value) {
  if (ui::Text* t = text.Get()) t->text = value;
}

void Event(const std::string& name) { Publisher::Current().TrackCustomEvent(name); }

}  // namespace

// A name without an entry gives an empty placement, which the callers pass on to the readiness
// check and the video call as it is.
std::string RVUIManager::GetAdType(const std::string& boosterName) {
  static const std::map<std::string, std::string> kPlacements = {
      {Booster::kFreeCoins, SDKManager::Vi_Free50Coins},       {Booster::kDoubleEarnings, SDKManager::Vi_DoubleEarnings},
      {Booster::kFreeUpgrade, SDKManager::Vi_UpgradeCooker},   {Booster::kInfiniteStack, SDKManager::Vi_UnlimitStack},
      {Booster::kCheese, SDKManager::Vi_Cheese},               {Booster::kMagnet, SDKManager::Vi_Magnet}};
  auto it = kPlacements.find(boosterName);
  return it == kPlacements.end() ? std::string() : it->second;
}

void RVUIManager::Awake() {
  Instance = this;
  OnClick(freeButton, *this, &RVUIManager::BuyFree);
  OnClick(gemsButton, *this, &RVUIManager::BuyWithGems);
  OnClick(rvButton, *this, &RVUIManager::ShowRV);
  // A scene may put the same button in both fields; wiring it twice would run ShowRV() twice for
  // one click.
  if (rvButton2.Get() != rvButton.Get()) OnClick(rvButton2, *this, &RVUIManager::ShowRV);
  OnClick(closeButton, *this, &RVUIManager::ClickClose);
}

void RVUIManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void RVUIManager::Update() {
  // Rows already gone are just dropped from the list, and rows at 0 or below are destroyed as
  // well. The countdown is read here, not advanced.
  std::erase_if(boosterTimerUIs, [this](const Ref<BoosterTimerUI>& r) {
    BoosterTimerUI* row = r.Get();
    if (!row) return true;
    if (row->timer > 0) return false;
    world().Destroy(&row->gameObject());
    return true;
  });
}

void RVUIManager::ShowUI(Booster& b) {
  booster = &b;
  SetText(titleText, b.boosterCNName);
  SetText(descriptionText, b.description);
  if (GameObject* p = popup.Get()) popup_slide::Open(*p);
  if (GameObject* visual = b.visualGO.Get()) {
    // Ends a scaling still running from an earlier close, so that two tweens do not pull the
    // visual to different sizes.
    tween::Kill(visual->transform());
    tween::Scale(visual->transform(), kVisualOpenScale, kVisualOpenTime);
  }
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportBoosterUIOpen();

  const bool free = b.IsFree();
  Show(firstTimeGroup, free);
  Show(defaultGroup, !free);

  const std::string rt = b.GetRT();
  if (ui::RawImage* image = rawImg.Get()) {
    image->gameObject().SetActive(!rt.empty());
    image->texture = rt;
  }
  // The description goes beside the image when there is one and into the main text otherwise. The
  // other field is blanked so that it does not keep text from the booster shown before.
  if (!rt.empty()) {
    SetText(descriptionText, "");
    SetText(imgDescText, b.description);
  } else {
    SetText(imgDescText, "");
  }

  const bool videoReady = Publisher::Current().IsRewardedVideoAvailable(GetAdType(b.boosterName));
  ShowButton(rvButton, videoReady);
  ShowButton(rvButton2, videoReady);

  Event("ShowBooster:" + b.boosterName);
  SDKManager::ShowInterstitial(SDKManager::Int_CloseChance, true, 0.5f);
}

void RVUIManager::HideUI(bool destroyBooster) {
  if (GameObject* p = popup.Get(); p && p->activeSelf()) popup_slide::Close(*p);
  if (Booster* b = booster.Get()) {
    GameObject* visual = b->visualGO.Get();
    if (destroyBooster) {
      // The shrink takes time and the booster may go meanwhile, so the callback holds a Ref and
      // checks it. A permanent booster is switched off, not destroyed, and so can be shown again.
      Ref<Booster> target = b;
      auto finish = [target] {
        Booster* taken = target.Get();
        if (!taken) return;
        if (taken->isPermanent)
          taken->gameObject().SetActive(false);
        else
          taken->world().Destroy(&taken->gameObject());
      };
      if (visual) {
        tween::Kill(visual->transform());
        tween::Scale(visual->transform(), 0.0f, kVisualTakeTime).OnComplete(finish);
      } else {
        finish();
      }
    } else if (visual && visual->transform().localScale().x > 1) {
      // Reached when the booster stays in the scene: a visual enlarged by ShowUI() goes back to 1,
      // and one already at 1 is left alone.
      tween::Kill(visual->transform());
      tween::Scale(visual->transform(), 1.0f, kVisualOpenTime);
    }
  }
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportBoosterUIClose();
}

void RVUIManager::Grant(Booster& b) {
  ++boostersGiven;
  SoundManager::Instance()->PlayUnlockSound();
  b.GiveBooster();
}

// Notes a free take in one of three ways. A first-free booster sets its own used flag. From level
// 2 on, one flag per level is shared by all boosters: at level 3 the first take stores 1 and
// zeroes freeCode, and a second changes neither. Below level 2 each booster name has its own
// count, so two takes of one kind store 2.
void RVUIManager::RecordFreeUse(const Booster& b) {
  if (b.isFirstFree) {
    Prefs::SetInt(Booster::UsedKey(b.boosterName), 1);
    return;
  }
  const int level = Booster::CurrentLevelNumber();
  if (level >= 2) {
    if (Prefs::GetInt(Booster::LevelUsedKey(level), 0) == 0) {
      Prefs::SetInt(Booster::LevelUsedKey(level), 1);
      if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->freeCode = 0;
    }
    return;
  }
  const std::string key = Booster::LevelUsedKey(level, b.boosterName);
  Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
}

void RVUIManager::BuyFree() {
  Booster* b = booster.Get();
  if (!b) return;
  // Copied now because HideUI(true) may destroy the booster before the event is sent.
  const std::string name = b->boosterName;
  RecordFreeUse(*b);
  Grant(*b);
  HideUI(true);
  Event("FreeBooster:" + name);
}

void RVUIManager::BuyWithGems() {
  Booster* b = booster.Get();
  if (!b) return;
  PlayerProfile* profile = PlayerProfile::Instance();
  // A missing profile is treated like too few gems: the popup and its booster stay as they are,
  // and nothing is spent.
  if (!profile || profile->gems() < kGemsPrice) {
    if (IShopManager* shop = IShopManager::Instance.Get()) shop->ShowUI(false);
    KivoCanvas::ShowTips(kNoGemsTip);
    return;
  }
  profile->UseGems(kGemsPrice);
  const std::string name = b->boosterName;
  Grant(*b);
  HideUI(true);
  Event("BuyGemsBooster:" + name);
}

void RVUIManager::ShowRV() {
  Booster* b = booster.Get();
  if (!b) return;
  // Reported as the video is requested, whatever its outcome; the booster itself waits for the
  // reward callback.
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(kVideoUseTime);
  Ref<RVUIManager> self = this;
  Ref<Booster> paidFor = b;
  SDKManager::ShowVideo(
      GetAdType(b->boosterName),
      [self, paidFor] {
        RVUIManager* m = self.Get();
        Booster* taken = paidFor.Get();
        if (!m || !taken) return;
        // The popup may have moved to another booster during the video. Pointing back at the one
        // paid for makes HideUI() remove that one.
        m->booster = taken;
        const std::string name = taken->boosterName;
        m->Grant(*taken);
        Event("RVBooster:" + name);
        m->HideUI(true);
      },
      nullptr, nullptr, rvButton2.Get(), "");
}

// Rewards the booster remembered at the time of the call, whereas the callback in ShowRV() keeps
// the one the video was started for.
void RVUIManager::HandleRVReward(bool shouldReward) {
  Booster* b = booster.Get();
  if (!shouldReward || !b) return;
  const std::string name = b->boosterName;
  Grant(*b);
  Event("RVBooster:" + name);
  HideUI(true);
}

void RVUIManager::ClickClose() {
  Booster* b = booster.Get();
  // Declining removes a booster that is not permanent; a permanent one stays. With no booster
  // left, just the popup closes.
  HideUI(b ? !b->isPermanent : false);
  SDKManager::ShowInterstitial(SDKManager::Int_CloseChance, false, 0.5f);
}

void RVUIManager::ReportTimer(float t, const std::string& title) {
  GameObject* parent = timersParent.Get();
  BoosterTimerUI* prefab = timerRowPrefab.Get();
  if (!parent || !prefab) return;
  parent->SetActive(true);
  BoosterTimerUI* row = world().Instantiate(*prefab, &parent->transform());
  row->gameObject().SetActive(true);
  // Setup() has to leave the row's timer above 0, or the next Update() destroys the row.
  row->Setup(t, title);
  boosterTimerUIs.push_back(row);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RVUIManager)
