// Commits the store once at the end of every frame (after the deferred destroys),
// so a killed process loses at most the frame it was in.
#pragma once

#include "engine/core/world_system.h"
#include "engine/store/prefs.h"

namespace bistro {

class PrefsCommitSystem : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World&) override {
    if (phase == FramePhase::EndOfFrame) Prefs::Commit();
  }
};

}  // namespace bistro
