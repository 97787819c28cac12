// CaptureAudioService: mixes its voices offline into a buffer instead of a
// device, so that tests and tools can hear the game: each Update renders the
// frame's time of sound (mono, at AudioClip::kSampleRate), the fractions of a
// sample carried to the next frame. The buffer keeps at most `maxSeconds`;
// later sound still plays (voices keep time) but is not kept.
#pragma once

#include <vector>

#include "engine/audio/audio_service.h"

namespace bistro {

class CaptureAudioService final : public AudioService {
 public:
  explicit CaptureAudioService(double maxSeconds = 600);

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override {
    return mixer_.Start(std::move(clip), volume, pitch, loop);
  }
  void Stop(VoiceId voice) override { mixer_.Stop(voice); }
  void StopAll() override { mixer_.StopAll(); }
  bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
  void SetVolume(VoiceId voice, float volume) override { mixer_.SetVolume(voice, volume); }
  void SetPitch(VoiceId voice, float pitch) override { mixer_.SetPitch(voice, pitch); }
  void SetMasterMute(bool muted) override { mixer_.SetMuted(muted); }
  bool masterMute() const override { return mixer_.muted(); }
  void Update(float deltaSeconds) override;

  const std::vector<float>& samples() const { return samples_; }
  void Clear() { samples_.clear(); }
  int PlayingCount() const { return mixer_.PlayingCount(); }
  // The pitch `voice` plays at (0 when it is not playing).
  float Pitch(VoiceId voice) const { return mixer_.Pitch(voice); }

 private:
  VoiceMixer mixer_;
  std::vector<float> samples_;
  std::vector<float> block_;
  size_t maxSamples_;
  double carry_ = 0;  // samples owed to the next frame
};

}  // namespace bistro
