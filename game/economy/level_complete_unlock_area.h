// LevelCompleteUnlockArea: the level exit's pad. It takes coins as any unlock
// pad, but paying it only completes the level once the level's star bar holds
// the stars the exit asks for (StarManager::GetPassLevelStars). Paid too
// early, it keeps "unlocked" and its volume: when the points later reach the
// stars, the camera looks at it and the doors open (UnlockByStars), and the
// cook's next visit completes the level. Every visit re-tries: the cook that
// steps on gives it AddCoins(0, true) at once (the carrier's buying branch).
//
// Its star text shows the stars asked for, hidden when the exit asks for none.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/economy/unlock_area.h"

namespace bistro {

class LevelCompleteUnlockArea final : public UnlockArea {
  BISTRO_COMPONENT(LevelCompleteUnlockArea)
 public:
  static constexpr float kViewSeconds = 2;

  Ref<ui::Text> starText;
  bool hasTips = false;

  template <class V>
  void Fields(V& v) {
    UnlockArea::Fields(v);
    v("starText", starText);
    v("hasTips", hasTips);
  }

  void Start() override;
  // The payment that brings what is left to 0 or below counts as a paid unlock once;
  // the visits that re-try a paid pad pay nothing and count nothing.
  bool AddCoins(int amt, bool useCoins) override;
  // Stores the payment; completes only with the stars (the guarded object shows).
  void Unlock(bool scaleIn) override;
  // The points have reached the stars: a paid pad opens the doors, once, with a look from the camera.
  void UnlockByStars();
  // The stars on the bar reach what the exit asks for (true without a star bar).
  static bool StarsSuffice();
  bool IsPaid() const { return amtLeft <= 0; }
};

}  // namespace bistro
