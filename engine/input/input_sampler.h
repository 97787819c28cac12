// InputSampler: the world system that starts each frame's input (FramePhase::Input).
// Add it once per world: world.GetSystem<InputSampler>(). The UI event system
// adds it itself.
#pragma once

#include "engine/core/world.h"

namespace bistro {

class InputSampler : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World&) override;
  int Priority() const override { return 50; }  // before the UI system (100) reads the touch
};

}  // namespace bistro
