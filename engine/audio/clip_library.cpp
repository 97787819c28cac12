#include "engine/audio/clip_library.h"

#include <cmath>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace bistro {

namespace {

using synth::AddNote;
using synth::Instrument;
using synth::MidiToHz;
using synth::Note;

constexpr int kRate = AudioClip::kSampleRate;

// Rounds up to a whole sample, so the buffer is not shorter than asked: 0.5 s gives 22050 samples.
std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<size_t>(std::ceil(seconds * kRate)), 0.0f);
}

// A soft, rounded blip (sine with a touch of the octave).
Instrument Blip(float decay) {
  Instrument in;
  in.partials = {1.0f, 0.18f, 0.05f};
  in.attack = 0.004f;
  // A time constant in seconds, not a length: Blip(0.06f) held for 0.1 s has fallen to about a
  // fifth when its release begins.
  in.decay = decay;
  in.release = 0.03f;
  return in;
}

// A small bell: odd partials softened, with a bright FM shimmer that fades.
Instrument Bell(float decay) {
  Instrument in;
  in.partials = {1.0f, 0.0f, 0.22f, 0.0f, 0.08f};
  in.fmRatio = 2.0f;
  in.fmIndex = 0.9f;
  // Runs separately from decay: 0.14 s into Bell(0.14f) the FM depth is down to about a tenth of
  // its start, while the level is still about 38%.
  in.fmDecay = 0.06f;
  in.attack = 0.003f;
  in.decay = decay;
  in.release = 0.06f;
  return in;
}

// An electric-piano tone: FM at the note's own frequency, the brightness fading first.
Instrument Keys(float decay) {
  Instrument in;
  in.partials = {1.0f, 0.12f};
  in.fmRatio = 1.0f;
  in.fmIndex = 1.4f;
  in.fmDecay = 0.25f;
  in.attack = 0.006f;
  in.decay = decay;
  in.release = 0.12f;
  return in;
}

// A wooden mallet: the fundamental with a little of the fourth harmonic, dying away.
Instrument Marimba() {
  Instrument in;
  in.partials = {1.0f, 0.0f, 0.0f, 0.16f};
  in.attack = 0.004f;
  in.decay = 0.35f;
  in.release = 0.08f;
  return in;
}

Instrument Bass() {
  Instrument in;
  in.partials = {1.0f, 0.35f, 0.08f};
  in.attack = 0.012f;
  in.decay = 0.7f;
  in.release = 0.15f;
  return in;
}

// A warm, slowly swelling chord tone.
Instrument Pad() {
  Instrument in;
  in.partials = {1.0f, 0.25f, 0.1f, 0.04f};
  in.attack = 0.08f;
  in.decay = 1.2f;
  in.release = 0.35f;
  return in;
}

// The carrier's sounds are shorter than its exchange rhythm (0.15 s): a sound
// still playing is not restarted, so a longer one would break the pitch run.
std::vector<float> Pickup() {
  auto b = Silence(0.11);
  AddNote(b, kRate, Blip(0.05f), {0.0, 0.07, MidiToHz(79), 1.0f, 1.5f});  // G5 gliding up a fifth
  AddNote(b, kRate, Blip(0.03f), {0.015, 0.055, MidiToHz(91), 0.25f, 1.5f});
  return b;
}

std::vector<float> Drop() {
  Instrument in = Blip(0.05f);
  in.partials = {1.0f, 0.0f, 0.11f, 0.0f, 0.04f};  // rounder, triangle-like
  auto b = Silence(0.11);
  AddNote(b, kRate, in, {0.0, 0.075, MidiToHz(76), 1.0f, 0.66f});  // E5 falling
  return b;
}

// The B5 is released just as the E6 starts at 0.07 s, so its 60 ms tail covers the join. The E6
// tail ends at 0.49 s, inside the 0.5 s buffer.
std::vector<float> CoinCollect() {
  auto b = Silence(0.5);
  AddNote(b, kRate, Bell(0.05f), {0.0, 0.07, MidiToHz(83), 0.8f});   // B5
  AddNote(b, kRate, Bell(0.14f), {0.07, 0.36, MidiToHz(88), 1.0f});  // E6 rings
  return b;
}

std::vector<float> SpendCoin() {
  auto b = Silence(0.16);
  AddNote(b, kRate, Bell(0.03f), {0.0, 0.05, MidiToHz(88), 0.9f});    // E6
  AddNote(b, kRate, Bell(0.03f), {0.03, 0.05, MidiToHz(95), 0.45f});  // B6 tick
  return b;
}

std::vector<float> Unlock() {
  auto b = Silence(1.1);
  const float notes[] = {72, 76, 79, 84};  // C major arpeggio up to C6
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    AddNote(b, kRate, Keys(last ? 0.35f : 0.12f),
            {i * 0.07, last ? 0.7 : 0.12, MidiToHz(notes[i]), last ? 1.0f : 0.8f});
  }
  AddNote(b, kRate, Bell(0.2f), {0.21, 0.5, MidiToHz(96), 0.18f});  // a high sparkle
  return b;
}

std::vector<float> LevelComplete() {
  // The chord starts at 0.55 s, is held for 1.1 s, and Pad takes 0.35 s to release, so the sound
  // ends at 2.0 s.
  auto b = Silence(2.1);
  const float run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i) AddNote(b, kRate, Keys(0.15f), {i * 0.12, 0.11, MidiToHz(run[i]), 0.8f});
  const float chord[] = {72, 76, 79, 84};
  for (float m : chord) {
    AddNote(b, kRate, Keys(0.6f), {0.55, 1.1, MidiToHz(m), 0.55f});
    AddNote(b, kRate, Pad(), {0.55, 1.1, MidiToHz(m), 0.25f});
  }
  AddNote(b, kRate, Bass(), {0.55, 1.1, MidiToHz(48), 0.6f});
  AddNote(b, kRate, Bell(0.3f), {0.55, 0.8, MidiToHz(96), 0.15f});
  return b;
}

std::vector<float> Button() {
  Instrument in = Blip(0.012f);
  in.partials = {1.0f, 0.3f};
  in.attack = 0.003f;  // soft enough not to click, short enough to feel instant
  in.release = 0.015f;
  auto b = Silence(0.06);
  AddNote(b, kRate, in, {0.0, 0.04, 1320.0f, 1.0f, 0.85f});
  return b;
}

std::vector<float> Error() {
  Instrument in = Blip(0.12f);
  in.partials = {1.0f, 0.0f, 0.35f, 0.0f, 0.18f, 0.0f, 0.08f};  // hollow, square-like
  in.attack = 0.006f;
  in.release = 0.05f;
  auto b = Silence(0.45);
  AddNote(b, kRate, in, {0.0, 0.12, MidiToHz(57), 0.9f});   // A3
  AddNote(b, kRate, in, {0.15, 0.24, MidiToHz(53), 1.0f});  // F3
  return b;
}

// Four bars of 3/4 at 100 beats a minute (7.2 s): C, Am, F, G7, then back to C.
std::vector<float> Background() {
  constexpr double kBeat = 0.6;
  auto b = Silence(12 * kBeat);
  // Silence rounds up and could add a sample if the product is slightly above a whole number.
  // Rounding to the nearest gives 317520 samples, so the loop keeps its exact length.
  b.resize(static_cast<size_t>(std::llround(12 * kBeat * kRate)));

  struct Bar {
    float bass;
    float chord[3];
  };
  const Bar bars[4] = {{48, {64, 67, 72}}, {45, {64, 69, 72}}, {41, {65, 69, 72}}, {43, {65, 67, 71}}};
  const Instrument bass = Bass();
  const Instrument keys = Keys(0.3f);
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 3 * kBeat;
    AddNote(b, kRate, bass, {at, 2.5 * kBeat, MidiToHz(bars[bar].bass), 0.55f}, true);
    for (int beat = 1; beat <= 2; ++beat)
      for (float m : bars[bar].chord)
        AddNote(b, kRate, keys, {at + beat * kBeat, 0.5 * kBeat, MidiToHz(m), 0.12f}, true);
  }

  // Beats count from the start of the loop, not of the bar; the rows below fill all 12 beats
  // without a gap.
  struct Tone {
    double beat;
    double beats;
    float midi;
  };
  const Tone melody[] = {
      {0, 1, 76},   {1, 1, 79},     {2, 1, 84},                    // E5 G5 C6
      {3, 1.5, 83}, {4.5, 0.5, 81}, {5, 1, 76},                    // B5 A5 E5
      {6, 1, 77},   {7, 1, 81},     {8, 1, 84},                    // F5 A5 C6
      {9, 1, 83},   {10, 0.5, 81},  {10.5, 0.5, 79}, {11, 1, 74},  // B5 A5 G5 D5
  };
  const Instrument mallet = Marimba();
  // The last note starts at 6.6 s, is held for 0.54 s and releases over 0.08 s, which ends at 7.22
  // s. With wrap set, the final 20 ms are added at the start of the buffer, where the next pass of
  // the loop plays them.
  for (const Tone& t : melody)
    AddNote(b, kRate, mallet, {t.beat * kBeat, t.beats * kBeat * 0.9, MidiToHz(t.midi), 0.5f}, true);
  return b;
}

struct Recipe {
  const char* name;
  std::vector<float> (*make)();
  // The largest absolute sample after scaling, which balances the clips against each other:
  // background peaks at 0.4, pickup at 0.7.
  float peak;
};

const Recipe kRecipes[] = {
    {"pickup", Pickup, 0.7f},         {"drop", Drop, 0.7f},     {"coin_collect", CoinCollect, 0.65f},
    {"spend_coin", SpendCoin, 0.55f}, {"unlock", Unlock, 0.7f}, {"level_complete", LevelComplete, 0.75f},
    {"button", Button, 0.5f},         {"error", Error, 0.6f},   {"background", Background, 0.4f},
};

}  // namespace

const std::vector<std::string>& ClipLibrary::BuiltInNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

AudioClip ClipLibrary::Synthesize(std::string_view name) {
  AudioClip clip;
  // Set even when no recipe matches; such a clip has no samples, and Play answers it with
  // kNoVoice.
  clip.name = std::string(name);
  for (const Recipe& r : kRecipes) {
    if (name != r.name) continue;
    clip.samples = r.make();
    synth::Normalize(clip.samples, r.peak);
  }
  return clip;
}

ClipLibrary::ClipLibrary(bool builtIns) {
  if (!builtIns) return;
  for (const Recipe& r : kRecipes) Add(Synthesize(r.name));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  // insert reports true only the first time a name is missed, so a caller that asks again and
  // again does not fill the log.
  if (warned_.insert(std::string(name)).second) {
    std::string known;
    for (const auto& [n, c] : clips_) known += (known.empty() ? "" : ", ") + n;
    Log::Warn("Audio: no clip named '" + std::string(name) + "' (known: " + (known.empty() ? "none" : known) +
              "); nothing plays");
  }
  return nullptr;
}

bool ClipLibrary::Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }

void ClipLibrary::Add(AudioClip clip) {
  if (clip.name.empty()) {
    Log::Error("Audio: a clip without a name cannot be added to the library");
    return;
  }
  warned_.erase(clip.name);
  // The right side of the assignment below is evaluated first and moves clip away, so the key
  // needs its own copy of the name. Replacing a clip makes a new object: holders of the old
  // pointer keep the old samples.
  std::string name = clip.name;
  clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> out;
  for (const auto& [n, c] : clips_) out.push_back(n);
  return out;
}

}  // namespace bistro
