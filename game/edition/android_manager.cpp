/*
 * Maps the distribution SDK's package value and channel name to a build flavour; PcgMode asks the
 * SDK on each call and leaves the decision to PackageModeOf.
 */
#include "game/edition/android_manager.h"

#include "engine/core/component_impl.h"
#include "platform/distribution_sdk.h"

namespace bistro::Orvel {

PackageMode AndroidManager::PackageModeOf(const std::string& value, const std::string& channel) {
  // The order settles mixed input: "0" beats any channel, while "3" on channel "common" gives
  // common, not cheat.
  if (value == "0") return PackageMode::none;
  if (value == "1" || channel == "common") return PackageMode::common;
  if (value == "2" || channel == "sucai") return PackageMode::sucai;
  if (value == "3") return PackageMode::cheat;
  return PackageMode::none;
}

PackageMode AndroidManager::PcgMode() {
  DistributionSdk& sdk = Distribution::Current();
  return PackageModeOf(sdk.GetPackageConfig(SIGN_PACKAGEMODE), sdk.GetChannel());
}

}  // namespace bistro::Orvel

BISTRO_COMPONENT_IMPL(bistro::Orvel::AndroidManager)
