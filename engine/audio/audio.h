// Audio: the process-wide audio service and clip library.
//
// Current() is the service in use: one set with Use(), otherwise a
// NullAudioService made on first use. The caller of Use() keeps ownership and
// calls Use(nullptr) before destroying its service. Clips() is the library
// that AudioSource looks names up in: the built-in clips unless one was set
// with UseClips().
#pragma once

#include "engine/audio/audio_service.h"
#include "engine/audio/clip_library.h"

namespace bistro {

class World;

class Audio {
 public:
  static AudioService& Current();
  static void Use(AudioService* service);  // nullptr: back to the built-in null service

  static ClipLibrary& Clips();
  static void UseClips(ClipLibrary* library);  // nullptr: back to the built-in clips

  // Makes `world` update the current service once per frame (AudioSource does it itself).
  static void Install(World& world);
};

}  // namespace bistro
