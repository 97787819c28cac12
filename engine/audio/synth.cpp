/*
 * Adds notes to a sample buffer by summing harmonics, with optional FM and an envelope of linear
 * attack, exponential decay and linear release. AddNote mixes into what is already there and does
 * not resize, so the caller sizes the buffer first and calls Normalize after the last note. The
 * carrier and its harmonics are stepped by rotation, which saves a sine call for each partial.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bistro::synth {

// MIDI 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz.
float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void AddNote(std::vector<float>& buffer, int sampleRate, const Instrument& instrument, const Note& note, bool wrap) {
  if (buffer.empty() || sampleRate <= 0 || note.length <= 0 || note.frequency <= 0) return;
  const double rate = sampleRate;
  const double release = std::max(1e-4, static_cast<double>(instrument.release));
  const auto first = static_cast<long long>(std::llround(note.start * rate));
  const auto held = static_cast<long long>(std::ceil(note.length * rate));
  const auto count = held + static_cast<long long>(std::ceil(release * rate));
  const auto size = static_cast<long long>(buffer.size());
  const double twoPi = 2.0 * std::numbers::pi;

  // Everything that changes smoothly over the note moves by a constant factor per sample.
  const double attackSamples = std::max(1.0, instrument.attack * rate);
  const double decayFactor = instrument.decay > 0 ? std::exp(-1.0 / (instrument.decay * rate)) : 1.0;
  const double depthFactor = std::exp(-1.0 / (std::max(1e-4f, instrument.fmDecay) * rate));
  // The root over the held samples, so the pitch has moved by the full glide when the hold ends:
  // 1.5 over about 4410 samples is a factor of about 1.000092 each.
  const double glideFactor = note.glide > 0 && note.glide != 1 ? std::pow(note.glide, 1.0 / held) : 1.0;
  const double fmRatio = instrument.fmRatio;
  // Partials at or above 0.45 of the rate (at the highest pitch the note reaches) would alias.
  const double topFrequency = note.frequency * std::max(1.0f, note.glide);
  size_t partials = 0;
  while (partials < instrument.partials.size() && topFrequency * (partials + 1) < 0.45 * rate) ++partials;

  double freq = note.frequency;
  double depth = fmRatio > 0 ? instrument.fmIndex : 0.0;
  double level = 0;
  double releaseFrom = 0;
  // The carrier is a unit phasor turned by one sample's angle (re-aimed while gliding).
  double phaseCos = 1, phaseSin = 0;
  double turnCos = std::cos(twoPi * freq / rate), turnSin = std::sin(twoPi * freq / rate);
  double modPhase = 0;
  for (long long i = 0; i < count; ++i) {
    if (i < held) {
      level = i < attackSamples ? i / attackSamples : level * decayFactor;
      releaseFrom = level;
    } else {
      // Falls in a straight line from the last held level to 0 by the final sample, so the note
      // does not end in a click.
      level = releaseFrom * std::max(0.0, 1.0 - (i - held + 1) / (release * rate));
    }

    long long at = first + i;
    if (wrap) {
      at %= size;
      // The remainder of a negative position is negative, so it is brought back into range: -5 in
      // a buffer of 100 becomes 95.
      if (at < 0) at += size;
    } else if (at >= size) {
      break;
    }
    // Samples before the buffer are not written, but phase and envelope still move on.
    if (at >= 0) {
      // sin(k * phase + modulation) for every partial k, from one rotation by the phase.
      double modCos = 1, modSin = 0;
      if (depth > 1e-5) {
        const double modulation = depth * std::sin(modPhase);
        modCos = std::cos(modulation);
        modSin = std::sin(modulation);
      }
      const double stepCos = phaseCos, stepSin = phaseSin;
      double kCos = 1, kSin = 0;
      double value = 0;
      for (size_t k = 0; k < partials; ++k) {
        // Turns the angle on by one phase, so kCos and kSin belong to (k + 1) * phase. The old
        // kCos is still needed for kSin, hence the temporary.
        const double c = kCos * stepCos - kSin * stepSin;
        kSin = kSin * stepCos + kCos * stepSin;
        kCos = c;
        value += instrument.partials[k] * (kSin * modCos + kCos * modSin);
      }
      buffer[static_cast<size_t>(at)] += static_cast<float>(value * level * note.gain);
    }

    const double c = phaseCos * turnCos - phaseSin * turnSin;
    phaseSin = phaseSin * turnCos + phaseCos * turnSin;
    phaseCos = c;
    if ((i & 1023) == 1023) {  // keep the phasor on the unit circle
      const double norm = 1.0 / std::sqrt(phaseCos * phaseCos + phaseSin * phaseSin);
      phaseCos *= norm;
      phaseSin *= norm;
    }
    modPhase += twoPi * freq * fmRatio / rate;
    if (modPhase > twoPi) modPhase -= twoPi * std::floor(modPhase / twoPi);
    depth *= depthFactor;
    if (i < held && glideFactor != 1.0) {
      freq *= glideFactor;
      turnCos = std::cos(twoPi * freq / rate);
      turnSin = std::sin(twoPi * freq / rate);
    }
  }
}

void Normalize(std::vector<float>& buffer, float peak) {
  float largest = 0;
  for (float s : buffer) largest = std::max(largest, std::fabs(s));
  // A silent or empty buffer stays as it is, which avoids dividing by zero.
  if (largest <= 0) return;
  const float scale = peak / largest;
  for (float& s : buffer) s *= scale;
}

}  // namespace bistro::synth
