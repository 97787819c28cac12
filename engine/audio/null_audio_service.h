// NullAudioService: plays nothing, but keeps time and a record.
//
// Every Play is recorded (clip name, volume and pitch as used, loop, game time,
// whether the master mute was on, and the voice). A voice "plays" for its
// clip's length divided by its pitch, measured by the time given to Update;
// a looping voice plays until stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_service.h"

namespace bistro {

struct PlayRecord {
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double time = 0;     // Time::timeAsDouble when it was played
  bool muted = false;  // the master mute was on
  VoiceId voice = kNoVoice;
};

class NullAudioService final : public AudioService {
 public:
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override { voices_.Stop(voice); }
  void StopAll() override { voices_.StopAll(); }
  bool IsPlaying(VoiceId voice) const override { return voices_.IsPlaying(voice); }
  void SetVolume(VoiceId voice, float volume) override { voices_.SetVolume(voice, volume); }
  void SetPitch(VoiceId voice, float pitch) override { voices_.SetPitch(voice, pitch); }
  void SetMasterMute(bool muted) override { voices_.SetMuted(muted); }
  bool masterMute() const override { return voices_.muted(); }
  void Update(float deltaSeconds) override;

  const std::vector<PlayRecord>& plays() const { return plays_; }
  // The plays of one clip, in order.
  std::vector<PlayRecord> PlaysOf(const std::string& clip) const;
  void ClearRecord() { plays_.clear(); }
  int PlayingCount() const { return voices_.PlayingCount(); }
  // Seconds of its clip that `voice` has played, its volume and pitch now (0 when not playing).
  double Position(VoiceId voice) const { return voices_.Position(voice); }
  float Volume(VoiceId voice) const { return voices_.Volume(voice); }
  float Pitch(VoiceId voice) const { return voices_.Pitch(voice); }

 private:
  VoiceMixer voices_;
  std::vector<PlayRecord> plays_;
};

}  // namespace bistro
