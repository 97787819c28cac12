// Measures of captured sound for the audio tests: level, pitch and clicks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bistro::testing {

struct SoundSpan {
  const std::vector<float>* samples;
  size_t from = 0;
  size_t to = 0;  // one past the last; clamped to the samples
  size_t end() const { return std::min(to, samples->size()); }
};

inline SoundSpan Whole(const std::vector<float>& s) { return {&s, 0, s.size()}; }

inline float Peak(SoundSpan s) {
  float peak = 0;
  for (size_t i = s.from; i < s.end(); ++i) peak = std::max(peak, std::abs((*s.samples)[i]));
  return peak;
}

inline double Rms(SoundSpan s) {
  double sum = 0;
  for (size_t i = s.from; i < s.end(); ++i) sum += static_cast<double>((*s.samples)[i]) * (*s.samples)[i];
  return s.end() > s.from ? std::sqrt(sum / static_cast<double>(s.end() - s.from)) : 0.0;
}

// Upward zero crossings: for one tone, its frequency times the span's length.
inline int UpwardCrossings(SoundSpan s) {
  int n = 0;
  for (size_t i = s.from + 1; i < s.end(); ++i) n += (*s.samples)[i - 1] < 0 && (*s.samples)[i] >= 0;
  return n;
}

// The largest second difference |x[i-1] - 2 x[i] + x[i+1]|. A tone of amplitude
// A and frequency f has A (2 pi f / rate)^2 at most (0.04 for 2 kHz at 0.5);
// a cut, a jump of the level, shows as about the size of the jump.
inline float LargestKink(SoundSpan s) {
  float kink = 0;
  const std::vector<float>& x = *s.samples;
  for (size_t i = std::max<size_t>(s.from, 1); i + 1 < s.end(); ++i)
    kink = std::max(kink, std::abs(x[i - 1] - 2 * x[i] + x[i + 1]));
  return kink;
}

// The first sample from `from` on louder than `threshold` (the end when none is).
inline size_t Onset(const std::vector<float>& s, size_t from, float threshold = 1e-3f) {
  for (size_t i = from; i < s.size(); ++i)
    if (std::abs(s[i]) > threshold) return i;
  return s.size();
}

}  // namespace bistro::testing
