/*
 * Renders each update's share of sound into a scratch block and appends it to the kept samples up
 * to the limit, while voices advance by the whole block either way.
 */
#include "engine/audio/capture_audio_service.h"

#include <algorithm>
#include <cmath>

namespace bistro {

CaptureAudioService::CaptureAudioService(double maxSeconds)
    : maxSamples_(static_cast<size_t>(std::max(0.0, maxSeconds) * AudioClip::kSampleRate)) {}

void CaptureAudioService::Update(float deltaSeconds) {
  if (!(deltaSeconds > 0) || !std::isfinite(deltaSeconds)) return;
  // At 44100 Hz, 0.0101 s is 445.41 samples: 445 are mixed now and 0.41 waits.
  carry_ += static_cast<double>(deltaSeconds) * voices_.outputRate();
  const auto frames = static_cast<size_t>(carry_);
  carry_ -= static_cast<double>(frames);
  block_.resize(frames);
  voices_.Mix(block_.data(), static_cast<int>(frames), 1);
  const size_t room = maxSamples_ - std::min(maxSamples_, samples_.size());
  samples_.insert(samples_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(std::min(room, frames)));
  voices_.Reap();
}

}  // namespace bistro
