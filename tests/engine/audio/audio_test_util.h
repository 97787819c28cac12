// Small clips with known lengths and sample values for the audio tests.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace bistro::testing {

// `count` samples, sample i = i / count (a ramp, so interpolation shows).
inline AudioClip RampClip(const std::string& name, int count) {
  AudioClip clip;
  clip.name = name;
  clip.samples.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) clip.samples[static_cast<size_t>(i)] = static_cast<float>(i) / count;
  return clip;
}

// A clip of `seconds` length with every sample at `value`.
inline AudioClip FlatClip(const std::string& name, double seconds, float value = 0.5f) {
  AudioClip clip;
  clip.name = name;
  clip.samples.assign(static_cast<size_t>(seconds * AudioClip::kSampleRate + 0.5), value);
  return clip;
}

}  // namespace bistro::testing
