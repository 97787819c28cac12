// CoinCount: the coin wallet of the restaurant scene (CoinCount::Instance).
// Coins come in from pickups, boosters and rewards and leave only through the
// coin pour onto sinks. The balance is saved under "CoinCount" on every change.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/ui/text.h"
#include "game/presentation/pulse.h"

namespace bistro {

class CoinCount final : public Component {
  BISTRO_COMPONENT(CoinCount)
 public:
  static constexpr const char* kKey = "CoinCount";
  static inline Ref<CoinCount> Instance;
  BISTRO_STATIC_RESET(CoinCount::Instance, Scene);

  int coinsCount = 0;  // the balance; others read it, only this component changes it
  Ref<ui::Text> coinCountText;
  Ref<Pulse> pulse;    // found on the label's object before the first frame
  int addedCoins = 0;  // the amount of the next add (one pending amount)

  template <class V>
  void Fields(V& v) {
    v("coinsCount", coinsCount);
    v("coinCountText", coinCountText);
    v("addedCoins", addedCoins);
  }

  void Awake() override;
  void Start() override;

  int Count() const { return coinsCount; }
  void SetCount(int count) { coinsCount = count; }  // no save, no redraw
  int GetCoins() const { return coinsCount; }
  void AddCoins(int count);
  void AddCoins();  // adds addedCoins; also the delayed call "AddCoins"
  // A second delayed add before the first fires replaces the pending amount:
  // both calls then add the later amount.
  void DelayedAddCoins(int count, float delay);
  bool UseCoins(int amt);
  void Reset();  // 0, saved; the label is left as it is

 private:
  void ShowBalance();
};

}  // namespace bistro
