// NoAdsManager: the ad-removal state, which is the saved key "boughtNoAds"
// alone (1: bought). Start-up turns the publisher SDK's premium state on from it.
#pragma once

#include "engine/core/component.h"

namespace bistro {

class NoAdsManager final : public Component {
  BISTRO_COMPONENT(NoAdsManager)
 public:
  static constexpr const char* kBoughtNoAdsKey = "boughtNoAds";

  template <class V>
  void Fields(V&) {}

  static bool HasBoughtNoAds();
  // Saves the purchase; the SDK's premium state follows at the next start.
  void RemoveAds();
};

}  // namespace bistro
