/*
 * Turns the cohort name from the publisher SDK into static feature switches and picks the
 * interstitial pacing to go with them. Start looks the name up through ApplyCohort, which writes
 * to the switches by way of pointers in a table, and only then reads TestingAdFreqMoon. Since the
 * switches are static, other code reads them without needing this component.
 */
#include "game/monetization/ab_test_manager.h"

#include <array>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/levels/star_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "platform/publisher_sdk.h"

namespace bistro {
namespace {

struct CohortRow {
  const char* cohort;
  // The rows without a pointer stand for switches that are compile-time constants in the class, so
  // there is nothing to write.
  bool* sets;  // null: the row only logs
  const char* logLine;
};

const std::array<CohortRow, 11>& CohortTable() {
  static const std::array<CohortRow, 11> table = {{
      {"Stars", &ABTestManager::TestingStars, "TestingStars=true"},
      {"AdFreqMoon", &ABTestManager::TestingAdFreqMoon, "TestingAdFreqMoon=true"},
      {"FlashNoAdsButton", &ABTestManager::TestingFlashNoAdsButton, "TestingFlashNoAdsButton=true"},
      {"ShorterOnboardingLevel", &ABTestManager::TestingShorterOnboardingLevel,
       "TestingShorterOnboardingLevel=true"},
      {"GemsUI", &ABTestManager::TestingGemsUI, "TestingGemsUI=true"},
      {"BoosterSet2", &ABTestManager::TestingBoosterSet2, "TestingBoosterSet2=true"},
      {"TestingTown", nullptr, "TestingTown=true"},
      {"TestingClientSatisfaction", nullptr, "TestingClientSatisfaction=true"},
      {"IdleEarnings", nullptr, "TestingIdleEarnings=true"},
      {"TestingMouseTrap", nullptr, "TestingMouseTrap=true"},
      {"VIP", nullptr, "TestingVIP=true"},
  }};
  return table;
}

}  // namespace

bool ABTestManager::TestingDifferentLevelProgression() {
  return RemoteConfigsLoader::abTestRemoteConfig.DifferentLevelProgression;
}

void ABTestManager::EnableStars() {
  if (StarManager* stars = StarManager::Instance.Get(); stars && !stars->showStars) {
    // Refresh reads the manager's own flag, so the flag goes first. The static set below serves
    // managers that start later, as they copy it in Start.
    stars->SetShowStars(true);
    stars->Refresh();
  }
  TestingStars = true;
}

bool ABTestManager::ApplyCohort(const std::string& cohort) {
  for (const CohortRow& row : CohortTable()) {
    if (cohort != row.cohort) continue;
    if (row.sets) *row.sets = true;
    Log::Info(row.logLine);
    // A row that only logs still counts as a match.
    return true;
  }
  return false;
}

// These values repeat the initial ones in the class; a new cohort switch needs its line here too.
void ABTestManager::ResetSwitches() {
  TestingStars = true;
  TestingAdFreqMoon = false;
  TestingFlashNoAdsButton = false;
  TestingShorterOnboardingLevel = false;
  TestingGemsUI = false;
  TestingBoosterSet2 = false;
}

void ABTestManager::Awake() { world().DontDestroyOnLoad(&gameObject()); }

void ABTestManager::Start() {
  PublisherSdk& sdk = Publisher::Current();
  // Remote configuration decides the variants itself: no cohort, the SDK's own pacing.
  if (sdk.IsRemoteConfigInUse()) return;
  // Must precede the pacing choice; an unknown cohort leaves the switch as it was, normally false,
  // and gets the second set.
  ApplyCohort(sdk.GetCohort());
  if (TestingAdFreqMoon)
    sdk.SetInterstitialDisplayConditions(90, 60, 5, -1);
  else
    sdk.SetInterstitialDisplayConditions(120, 90, 5, -1);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ABTestManager)
