// RemoveAdsDisabler: hides its own object before its first frame when the
// ad removal has been bought, so no offer to remove ads shows to a player who has.
#pragma once

#include "engine/core/component.h"

namespace bistro {

class RemoveAdsDisabler final : public Component {
  BISTRO_COMPONENT(RemoveAdsDisabler)
 public:
  template <class V>
  void Fields(V&) {}

  void Start() override;
};

}  // namespace bistro
