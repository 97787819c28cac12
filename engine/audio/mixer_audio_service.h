// MixerAudioService: an audio service whose voices live in a VoiceMixer of its
// own, with no device: the base of the null service (which only keeps time)
// and the capture service (which mixes into a buffer). Update is theirs.
#pragma once

#include "engine/audio/audio_service.h"

namespace bistro {

class MixerAudioService : public AudioService {
 public:
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override {
    return voices_.Start(std::move(clip), volume, pitch, loop);
  }
  void Stop(VoiceId voice) override { voices_.Stop(voice); }
  void StopAll() override { voices_.StopAll(); }
  bool IsPlaying(VoiceId voice) const override { return voices_.IsPlaying(voice); }
  void SetVolume(VoiceId voice, float volume) override { voices_.SetVolume(voice, volume); }
  void SetPitch(VoiceId voice, float pitch) override { voices_.SetPitch(voice, pitch); }
  void SetMasterMute(bool muted) override { voices_.SetMuted(muted); }
  bool masterMute() const override { return voices_.muted(); }

  int PlayingCount() const { return voices_.PlayingCount(); }
  // Seconds of its clip that `voice` has played, its volume and pitch now (0 when not playing).
  double Position(VoiceId voice) const { return voices_.Position(voice); }
  float Volume(VoiceId voice) const { return voices_.Volume(voice); }
  float Pitch(VoiceId voice) const { return voices_.Pitch(voice); }

 protected:
  VoiceMixer voices_;
};

}  // namespace bistro
