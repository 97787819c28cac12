/*
 * Holds the coin balance in memory and mirrors it to Prefs and a label. Start loads the saved
 * amount before anything is drawn. An add passes through the addedCoins field, then is saved,
 * shown and pulsed, while a spend takes the whole amount or changes nothing.
 */
#include "game/economy/coin_count.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"

namespace bistro {

void CoinCount::Awake() { Instance = this; }

void CoinCount::Start() {
  if (ui::Text* label = coinCountText.Get()) pulse = label->GetComponent<Pulse>();
  coinsCount = Prefs::GetInt(kKey, 0);
  if (coinsCount < 0) {
    Log::Warn(std::string("CoinCount: the saved ") + kKey + " is " + std::to_string(coinsCount) + "; read as 0");
    coinsCount = 0;
  }
  ShowBalance();
}

void CoinCount::ShowBalance() {
  if (ui::Text* label = coinCountText.Get()) label->text = std::to_string(coinsCount);
}

void CoinCount::AddCoins(int count) {
  addedCoins = count;
  AddCoins();
}

// The sum is taken in 64 bits, so 2147483000 plus 1000 stops at 2147483647 instead of overflowing,
// and a negative addedCoins can bring the balance no lower than 0.
void CoinCount::AddCoins() {
  // A wallet never wraps round: it stops at the largest amount it can hold.
  coinsCount = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{coinsCount} + addedCoins, 0,
                                                         std::numeric_limits<int>::max()));
  Prefs::SetInt(kKey, coinsCount);
  ShowBalance();
  if (Pulse* p = pulse.Get()) p->SinglePulse();
}

void CoinCount::DelayedAddCoins(int count, float delay) {
  addedCoins = count;
  Invoke("AddCoins", delay, &CoinCount::AddCoins);
}

bool CoinCount::UseCoins(int amt) {
  if (amt <= 0 || amt > coinsCount) return false;  // a spend is never negative
  coinsCount -= amt;
  Prefs::SetInt(kKey, coinsCount);
  ShowBalance();
  return true;
}

void CoinCount::Reset() {
  coinsCount = 0;
  Prefs::SetInt(kKey, 0);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CoinCount)
