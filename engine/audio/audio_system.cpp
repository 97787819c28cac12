#include "engine/audio/audio_system.h"

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace bistro {

void AudioSystem::OnPhase(FramePhase phase, World& world) {
  // The service is process-wide: only the current world drives it, so two live worlds do not double its time.
  if (phase != FramePhase::Input || World::Current() != &world) return;
  Audio::Current().Update(Time::unscaledDeltaTime);
}

}  // namespace bistro
