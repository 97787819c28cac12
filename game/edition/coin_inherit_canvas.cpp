/*
 * Offers a bonus for the coins carried over from the last level. Enabling schedules ShowUI, which
 * checks the saved amount, the video and the bands, draws GetCoins and opens the popup; the take
 * button or a finished video then goes through Pay and HideUI. The showing flag gates the
 * exchange: nothing is paid before the popup opens or after it closes.
 */
#include "game/edition/coin_inherit_canvas.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_count.h"
#include "game/edition/sdk_manager.h"
#include "game/items/main_player.h"
#include "game/levels/service_stats.h"
#include "game/presentation/popup_slide.h"

namespace bistro {
namespace {

// Binds a button to a member function through a Ref, so a click after the canvas is gone does
// nothing. A missing button is left unwired.
void Wire(Ref<ui::Button>& button, Ref<CoinInheritCanvas> self, void (CoinInheritCanvas::*entry)()) {
  if (ui::Button* b = button.Get())
    b->onClick.AddListener([self, entry] {
      if (CoinInheritCanvas* c = self.Get()) (c->*entry)();
    });
}

// Without a cook in the scene the bonus counts once.
int CoinMultiplier() {
  const MainPlayer* cook = MainPlayer::Instance.Get();
  return cook ? cook->coinMultiplier : 1;
}

}  // namespace

void CoinInheritCanvas::Awake() {
  Instance = this;
  Ref<CoinInheritCanvas> self(this);
  Wire(rvButton, self, &CoinInheritCanvas::ShowRV);
  Wire(getButton, self, &CoinInheritCanvas::GetReward);
  Wire(closeButton, self, &CoinInheritCanvas::Close);
}

void CoinInheritCanvas::OnEnable() { Invoke("ShowUI", kShowDelay, &CoinInheritCanvas::ShowUI); }

void CoinInheritCanvas::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void CoinInheritCanvas::ShowUI() {
  if (showing) return;
  GameObject* p = popup.Get();
  const int lastCoins = Prefs::GetInt(kKey, kNone);
  // An unsaved key reads as kNone, so it ends here like any other negative amount; a saved 0 still
  // goes on to the bands.
  if (!p || lastCoins < 0 || !SDKManager::IsAdReady(kPlacement, false)) return;
  if (allotStartCoins.empty()) {
    if (!warnedNoBands_)
      Log::Warn("CoinInheritCanvas on '" + gameObject().Path() + "': no bonus bands; the carry-over is not offered");
    warnedNoBands_ = true;
    return;
  }
  showing = true;
  // Drawn once per opening and kept, so the amount on display is the one Pay later multiplies.
  GetCoins = GetStartCoins(lastCoins);
  if (ui::Text* t = coinReward.Get()) t->text = std::to_string(GetCoins);
  popup_slide::Open(*p);
}

void CoinInheritCanvas::HideUI() {
  if (!showing) return;
  showing = false;
  if (GameObject* p = popup.Get()) popup_slide::Close(*p);
}

int CoinInheritCanvas::GetStartCoins(int lastCoins) {
  const AllotStartCoins* chosen = nullptr;
  // The first match wins: with bands 0 to 99 and 99 to 200, an amount of 99 takes the first.
  for (const AllotStartCoins& band : allotStartCoins)
    if (band.minSaveCount <= lastCoins && lastCoins <= band.maxSaveCount) {
      chosen = &band;
      break;
    }
  // This fallback also catches amounts in a gap: with bands 0 to 10 and 20 to 30, an amount of 15
  // uses the second. Between equal upper bounds the earlier band stays.
  if (!chosen)
    for (const AllotStartCoins& band : allotStartCoins)
      if (!chosen || band.maxSaveCount > chosen->maxSaveCount) chosen = &band;
  if (!chosen) return 0;
  int low = chosen->randomMinCount;
  int high = chosen->randomMaxCount;
  if (low > high) {
    if (!warnedReversed_)
      Log::Warn("CoinInheritCanvas on '" + gameObject().Path() + "': a bonus band's range is written backwards (" +
                std::to_string(low) + " to " + std::to_string(high) + "); its ordered range is used");
    warnedReversed_ = true;
    std::swap(low, high);
  }
  // The upper end passed to Range is exclusive, so a band of 20 to 40 is passed as 20 and 41. At
  // the largest int the + 1 would overflow, so that value goes in unchanged.
  return Random::Range(low, high < std::numeric_limits<int>::max() ? high + 1 : high);
}

void CoinInheritCanvas::Pay(int shares) {
  CoinCount* wallet = CoinCount::Instance.Get();
  if (!wallet) {
    Log::Warn("CoinInheritCanvas: no wallet in the scene; the start bonus stays on offer");
    return;
  }
  wallet->AddCoins(GetCoins * shares);
  ServiceStats::Of(world()).coinsGranted += GetCoins * shares;
  // Cleared only after the wallet has the coins; the early return above keeps the saved amount for
  // a later offer.
  Prefs::SetInt(kKey, kNone);
}

void CoinInheritCanvas::GetReward() {
  if (!showing) return;
  Pay(CoinMultiplier());
  HideUI();
}

void CoinInheritCanvas::ShowRV() {
  if (!showing) return;
  Ref<CoinInheritCanvas> self(this);
  SDKManager::ShowVideo(
      kPlacement,
      [self] {
        if (CoinInheritCanvas* c = self.Get()) c->HandleRVReward(true);
      },
      nullptr, nullptr, rvButton.Get(), "");
}

void CoinInheritCanvas::HandleRVReward(bool shouldReward) {
  if (!shouldReward || !showing) return;
  // One share above the plain take: with a multiplier of 2 and a bonus of 30, taking pays 60 and
  // the video pays 90.
  Pay(CoinMultiplier() + 1);
  HideUI();
}

void CoinInheritCanvas::Close() { HideUI(); }

void CoinInheritCanvas::CloseRV() { HideUI(); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CoinInheritCanvas)
