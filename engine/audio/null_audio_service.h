// NullAudioService: plays nothing, but keeps time and a record.
//
// Every Play is recorded (clip name, volume and pitch as used, loop, game time,
// whether the master mute was on, and the voice). A voice "plays" for its
// clip's length divided by its pitch, measured by the time given to Update;
// a looping voice plays until stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/mixer_audio_service.h"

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

class NullAudioService final : public MixerAudioService {
 public:
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
  void Update(float deltaSeconds) override;

  const std::vector<PlayRecord>& plays() const { return plays_; }
  // The plays of one clip, in order.
  std::vector<PlayRecord> PlaysOf(const std::string& clip) const;
  void ClearRecord() { plays_.clear(); }

 private:
  std::vector<PlayRecord> plays_;
};

}  // namespace bistro
