// A small additive + FM tone synthesizer for the built-in clips.
//
// A note is one oscillator voice: partials at whole multiples of its
// frequency (optionally phase-modulated by a sine at `fmRatio` times the
// frequency, whose depth fades), shaped by an attack ramp, an exponential
// decay and a release ramp. Frequencies may glide over the note. Notes are
// added into a buffer; with `wrap`, samples past the end fold back to the
// start, which is how a loop's last notes ring on into its first bar.
#pragma once

#include <vector>

namespace bistro::synth {

struct Instrument {
  std::vector<float> partials{1.0f};  // amplitude of harmonic 1, 2, 3, ...
  float fmRatio = 0;                  // modulator frequency / note frequency; 0 = no modulation
  float fmIndex = 0;                  // modulation depth (radians) at the note's start
  float fmDecay = 0.2f;               // seconds for the depth to fall to 1/e
  float attack = 0.005f;              // seconds of linear rise
  float decay = 0;                    // seconds for the level to fall to 1/e after the attack; 0 = hold
  float release = 0.03f;              // seconds of linear fall after the note's length
};

struct Note {
  double start = 0;       // seconds
  double length = 0.1;    // seconds until the release begins
  float frequency = 440;  // Hz at the start
  float gain = 1;
  float glide = 1;  // frequency ratio reached at the end of `length` (exponential)
};

// Equal temperament, A4 (MIDI 69) = 440 Hz.
float MidiToHz(float midi);

// Adds `note` played by `instrument` into `buffer` (at `sampleRate`).
// Samples beyond the end are dropped, or with `wrap` added from the start.
void AddNote(std::vector<float>& buffer, int sampleRate, const Instrument& instrument, const Note& note,
             bool wrap = false);

// Scales the buffer so that its largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& buffer, float peak);

}  // namespace bistro::synth
