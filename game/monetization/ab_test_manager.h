// ABTestManager: the process-wide yes/no switches that pick feature variants.
//
// Cohort switches are plain statics, set at most once, before the first frame
// of the loading scene's manager, from the player's cohort (publisher SDK);
// they are never cleared. Fixed switches answer true in this edition whatever
// the cohort, settings or saved keys say. Read them at any time:
//   if (ABTestManager::TestingGemsUI) ...      if (ABTestManager::GameplayFluidity) ...
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/static_state.h"

namespace bistro {

class ABTestManager final : public Component {
  BISTRO_COMPONENT(ABTestManager)

 public:
  // ---- cohort switches
  static inline bool TestingStars = true;
  BISTRO_STATIC_RESET(ABTestManager::TestingStars, World);
  static inline bool TestingAdFreqMoon = false;
  BISTRO_STATIC_RESET(ABTestManager::TestingAdFreqMoon, World);
  static inline bool TestingFlashNoAdsButton = false;
  BISTRO_STATIC_RESET(ABTestManager::TestingFlashNoAdsButton, World);
  static inline bool TestingShorterOnboardingLevel = false;
  BISTRO_STATIC_RESET(ABTestManager::TestingShorterOnboardingLevel, World);
  static inline bool TestingGemsUI = false;
  BISTRO_STATIC_RESET(ABTestManager::TestingGemsUI, World);
  static inline bool TestingBoosterSet2 = false;
  BISTRO_STATIC_RESET(ABTestManager::TestingBoosterSet2, World);

  // ---- fixed switches
  static constexpr bool TestingUIRVBoost = true;
  static constexpr bool TestingUpgradePlayerBooth = true;
  static constexpr bool TestingNewOnboarding = true;
  static constexpr bool TestingVIP = true;
  static constexpr bool DailyReward = true;
  static constexpr bool GameplayFluidity = true;
  static constexpr bool TestingIdleEarnings = true;
  static constexpr bool TestingMouseTrap = true;
  static constexpr bool TestingTown = true;
  static constexpr bool TestingClientSatisfaction = true;
  static constexpr bool TestingNewBoosters = true;

  // The remote record's DifferentLevelProgression (false unless the record sets it).
  static bool TestingDifferentLevelProgression();

  // Turns the star bar on (a control's entry; nothing in the game calls it).
  static void EnableStars();

  // Applies one cohort name: sets its switch and logs its line. Returns false for a
  // name outside the table (exact, case-sensitive match), which changes nothing.
  static bool ApplyCohort(const std::string& cohort);

  // The cohort switches back to their defaults (a fresh process; tests).
  static void ResetSwitches();

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Start() override;
};

}  // namespace bistro
