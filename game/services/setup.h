// Setup: the loading scene's start-up settings, applied before its first
// frame: the frame rate, the route of the publisher's rewarded videos to the
// distribution bridge, the ad-removal state a purchase left, the publisher
// banner, and vibration switched off on the very first run ("hasPlayed").
#pragma once

#include "engine/core/component.h"
#include "engine/core/static_state.h"

namespace bistro {

class Setup final : public Component {
  BISTRO_COMPONENT(Setup)
 public:
  static constexpr int kTargetFrameRate = 30;
  static constexpr const char* kHasPlayedKey = "hasPlayed";

  // The frame rate the game asks the program to pace its window to; 0 until set.
  static inline int targetFrameRate = 0;
  BISTRO_STATIC_RESET(Setup::targetFrameRate, World);

  template <class V>
  void Fields(V&) {}

  void Start() override;
};

}  // namespace bistro
