// CaptureAudioService: mixes its voices offline into a buffer instead of a
// device, so that tests and tools can hear the game: each Update renders the
// frame's time of sound (mono, at AudioClip::kSampleRate), the fractions of a
// sample carried to the next frame. The buffer keeps at most `maxSeconds`;
// later sound still plays (voices keep time) but is not kept.
#pragma once

#include <vector>

#include "engine/audio/mixer_audio_service.h"

namespace bistro {

class CaptureAudioService final : public MixerAudioService {
 public:
  explicit CaptureAudioService(double maxSeconds = 600);

  void Update(float deltaSeconds) override;

  const std::vector<float>& samples() const { return samples_; }
  void Clear() { samples_.clear(); }

 private:
  std::vector<float> samples_;
  std::vector<float> block_;
  size_t maxSamples_;
  double carry_ = 0;  // samples owed to the next frame
};

}  // namespace bistro
