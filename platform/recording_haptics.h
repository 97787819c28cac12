// The haptics of tests: every impact, in order.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace bistro {

class RecordingHaptics final : public Haptics {
 public:
  void Impact(HapticImpact impact) override { impacts.push_back(impact); }
  std::vector<HapticImpact> impacts;
};

}  // namespace bistro
