// AudioService: where sounds are played. The window uses the SDL device
// service; headless runs and tests use the null service, which records
// every play. Audio::Current() is the one in use.
//
// Voices are ids; a call with a finished or unknown id does nothing, so a
// caller may keep an old id. Volume is clamped to [0, 1]; pitch is the
// playback rate (2 = an octave up, in half the time), clamped to
// [1/64, 8], NaN meaning 1. Master mute silences the output while voices go on.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_mixer.h"

namespace bistro {

class AudioService {
 public:
  virtual ~AudioService() = default;

  // kNoVoice for a null or empty clip, or when no voice could be had.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // A playing voice's volume and pitch may change while it plays.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetMasterMute(bool muted) = 0;
  virtual bool masterMute() const = 0;
  // Once per frame, with the frame's real (unscaled) time.
  virtual void Update(float deltaSeconds) = 0;
};

}  // namespace bistro
