// AudioClip: a named, mono PCM sound in float samples.
#pragma once

#include <string>
#include <vector>

namespace bistro {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  std::vector<float> samples;  // mono, kSampleRate per second, within [-1, 1]

  double length() const { return static_cast<double>(samples.size()) / kSampleRate; }  // seconds
};

}  // namespace bistro
