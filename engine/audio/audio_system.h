// AudioSystem: the world system that gives the current audio service its
// frame time, at the start of each frame (FramePhase::Input), so that a sound
// played in a frame has, in a later frame, advanced by exactly the time between.
#pragma once

#include "engine/core/world_system.h"

namespace bistro {

class AudioSystem final : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World& world) override;
};

}  // namespace bistro
