/*
 * Enters the monetization components in the registry the caller passes in, with one Add line for
 * each type.
 */
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "game/monetization/tutorial_ab_test_enabler.h"
#include "game/register.h"

namespace bistro {

void RegisterMonetizationComponents(ComponentRegistry& r) {
  r.Add<ABTestManager>();
  r.Add<RemoteConfigsLoader>();
  r.Add<TutorialABTestEnabler>();
}

}  // namespace bistro
