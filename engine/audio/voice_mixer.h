// VoiceMixer: a fixed table of playing voices, advanced and mixed without
// allocating, so that an audio device's callback can call Mix().
//
// Threading: the owner serializes every call (the SDL service holds the device
// lock around each one). Only Start() and Reap() touch the clips' shared
// pointers; Mix() and Advance() read raw sample pointers and free a finished
// voice's slot by clearing its id, so a device thread never frees memory.
//
// Playback: a voice reads its clip at `pitch` times the clip's rate (linear
// interpolation), so pitch 2 plays an octave up in half the time. A looping
// voice wraps and interpolates across its end; a finished one-shot frees its slot.
//
// No clicks: a voice that is stopped (or gives way to a new one) is no longer
// playing for its caller, but fades out over kFadeSeconds in a slot of its own
// before it falls silent; the master mute fades the whole mix the same way.
// The sum of all voices passes unchanged up to kLimiterKnee and is bent
// smoothly below full scale above it, so many sounds at once never clip.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace bistro {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class VoiceMixer {
 public:
  static constexpr int kMaxVoices = 32;
  static constexpr float kMinPitch = 1.0f / 64;
  static constexpr float kMaxPitch = 8.0f;
  static constexpr int kFadeSlots = 8;            // voices fading out after a stop, beside the playing ones
  static constexpr int kSlots = kMaxVoices + kFadeSlots;
  static constexpr double kFadeSeconds = 0.005;   // the ramp of a stop and of the master mute
  static constexpr float kLimiterKnee = 0.75f;    // the mix is untouched below this level

  // The limiter's curve: x itself within [-kLimiterKnee, kLimiterKnee], above
  // it a smooth bend that approaches but never reaches full scale.
  static float Limit(float x);

  explicit VoiceMixer(int outputRate = AudioClip::kSampleRate);

  // Playback parameters as they will be used: volume within [0, 1] (NaN: 0),
  // pitch within [kMinPitch, kMaxPitch] (NaN or infinite: 1).
  static float ClampVolume(float volume);
  static float ClampPitch(float pitch);

  // A new voice, or kNoVoice for an empty clip or when every slot holds a
  // looping voice. When full, the one-shot nearest its end gives way (it fades out).
  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
  void Stop(VoiceId voice);
  void StopAll();
  bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  void SetPitch(VoiceId voice, float pitch);
  void SetMuted(bool muted) { muted_ = muted; }  // Mix() fades to and from silence
  bool muted() const { return muted_; }
  int PlayingCount() const;
  // Seconds of the clip already played by `voice`, its volume and its pitch (0 when not playing).
  double Position(VoiceId voice) const;
  float Volume(VoiceId voice) const;
  float Pitch(VoiceId voice) const;

  // Writes `frames` interleaved frames of `channels` channels (the mono mix in
  // each) and moves every voice on. Muted: silence (after the fade), but voices still move on.
  void Mix(float* out, int frames, int channels);
  // Moves every voice on by `seconds` without producing sound (fading voices end at once).
  void Advance(double seconds);
  using ClipSlots = std::array<std::shared_ptr<const AudioClip>, kSlots>;
  // Lets go of the clips of finished voices (not on a device thread). With
  // `released`, they are moved there instead, to be freed outside a lock.
  void Reap(ClipSlots* released = nullptr);

  int outputRate() const { return outputRate_; }
  void SetOutputRate(int rate);

 private:
  struct Voice {
    VoiceId id = kNoVoice;  // kNoVoice: the slot is free
    const float* samples = nullptr;
    uint32_t count = 0;
    double position = 0;  // in clip samples
    double step = 1;      // clip samples per output frame
    float volume = 1;
    float pitch = 1;
    int clipRate = AudioClip::kSampleRate;
    bool loop = false;
    bool fading = false;  // stopped: id is kNoVoice, the slot is busy until the fade ends
    float fadeGain = 1;   // 1 while playing, falling to 0 while fading

    bool free() const { return id == kNoVoice && !fading; }
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  double StepFor(int clipRate, float pitch) const;
  static bool MoveOn(Voice& v, double samples);  // false when a one-shot has ended
  void FadeOut(Voice& v);
  int FreeSlot() const;  // -1 when every slot is busy
  float FadeStep() const { return static_cast<float>(1.0 / (kFadeSeconds * outputRate_)); }

  std::array<Voice, kSlots> voices_{};
  ClipSlots clips_{};  // keeps each voice's samples alive
  VoiceId nextId_ = 1;
  int outputRate_;
  bool muted_ = false;
  float masterGain_ = 1;  // follows the mute through the fade
};

}  // namespace bistro
