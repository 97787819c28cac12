// The main character's timed interstitial until it is built: each frame the
// main character hands its ad fields (adTimer, adConditionsMet,
// showingInterstitial) to the live ad timer, and the completion of a timed
// request comes back through it. Instance is the live ad timer; with none the
// timer does not run and no timed request is ever made.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class MainPlayer;

class IMainPlayerAdTimer {
 public:
  virtual ~IMainPlayerAdTimer() = default;
  virtual void UpdateAdTimer(MainPlayer& player) = 0;                    // once per frame
  virtual void MyInterstitialCompleteCallback(MainPlayer& player) = 0;  // a timed request ended

  static inline Ref<IMainPlayerAdTimer> Instance;
  BISTRO_STATIC_RESET(IMainPlayerAdTimer::Instance, World);
};

}  // namespace bistro
