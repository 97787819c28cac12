/*
 * Keeps two process-wide pointers that are read afresh on every call, so Use() and UseClips() take
 * effect at the next call; the fallbacks are function-local statics, built only if a call finds
 * its pointer null.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_service.h"
#include "engine/core/world.h"

namespace bistro {

namespace {

AudioService* gService = nullptr;
ClipLibrary* gClips = nullptr;

}  // namespace

AudioService& Audio::Current() {
  if (gService) return *gService;
  static NullAudioService fallback;
  return fallback;
}

void Audio::Use(AudioService* service) { gService = service; }

ClipLibrary& Audio::Clips() {
  if (gClips) return *gClips;
  static ClipLibrary builtIn;
  return builtIn;
}

void Audio::UseClips(ClipLibrary* library) { gClips = library; }

void Audio::Install(World& world) { world.GetSystem<AudioSystem>(); }

}  // namespace bistro
