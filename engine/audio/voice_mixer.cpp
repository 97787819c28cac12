/*
 * Mixes a fixed set of voice slots into interleaved float output. A slot is playing under an id,
 * fading out with its id already gone, or free. Mix() renders and moves the voices on, while
 * Advance() only moves them, so a given stretch of time goes to one or the other. Voices read
 * samples through raw pointers, and clips_ keeps the matching clip alive until Reap() or reuse of
 * the slot. Nothing here locks, so threads sharing a mixer must serialize their calls.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace bistro {

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : AudioClip::kSampleRate) {}

float VoiceMixer::ClampVolume(float volume) {
  // std::clamp would pass NaN through, and it would spread into the whole mix.
  if (std::isnan(volume)) return 0;
  return std::clamp(volume, 0.0f, 1.0f);
}

float VoiceMixer::ClampPitch(float pitch) {
  // Infinity also becomes 1 here; it is not clamped to kMaxPitch.
  if (!std::isfinite(pitch)) return 1;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

void VoiceMixer::SetOutputRate(int rate) {
  if (rate <= 0) return;
  outputRate_ = rate;
  for (Voice& v : voices_)
    if (v.id != kNoVoice) v.step = StepFor(v.clipRate, v.pitch);
}

// Clip samples per output frame: a 44100 Hz clip at pitch 2 into 48000 Hz steps 1.8375.
double VoiceMixer::StepFor(int clipRate, float pitch) const {
  return static_cast<double>(pitch) * clipRate / outputRate_;
}

float VoiceMixer::Limit(float x) {
  const float m = std::abs(x);
  if (m <= kLimiterKnee) return x;
  constexpr float kRoom = 1.0f - kLimiterKnee;
  const float bent = kLimiterKnee + kRoom * std::tanh((m - kLimiterKnee) / kRoom);  // slope 1 at the knee
  // tanh rounds to exactly 1 for large inputs, so the cap keeps the result below full scale.
  return std::copysign(std::min(bent, 0.9999f), x);
}

int VoiceMixer::FreeSlot() const {
  for (int i = 0; i < kSlots; ++i)
    if (voices_[i].free()) return i;
  return -1;
}

// The id goes at once, so IsPlaying() turns false and old ids find nothing, but the slot stays
// busy while Mix() ramps it down to avoid a click.
void VoiceMixer::FadeOut(Voice& v) {
  v.id = kNoVoice;
  v.fading = true;
}

VoiceId VoiceMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (!clip || clip->samples.empty()) return kNoVoice;

  // When full, the non-looping voice furthest through its clip gives way: 900 of 1000 samples
  // (0.9) goes before 40000 of 50000 (0.8). If all are loops, the new sound is refused.
  if (PlayingCount() >= kMaxVoices) {
    Voice* nearestEnd = nullptr;
    for (Voice& v : voices_)
      if (v.id != kNoVoice && !v.loop && (!nearestEnd || v.position / v.count > nearestEnd->position / nearestEnd->count))
        nearestEnd = &v;
    if (!nearestEnd) return kNoVoice;
    FadeOut(*nearestEnd);
  }
  int slot = FreeSlot();
  if (slot < 0) {  // every fade slot is busy too: the quietest fade ends now
    for (int i = 0; i < kSlots; ++i)
      if (voices_[i].fading && (slot < 0 || voices_[i].fadeGain < voices_[slot].fadeGain)) slot = i;
  }

  Voice& v = voices_[slot];
  v = Voice{};
  v.id = nextId_++;
  if (nextId_ == kNoVoice) nextId_ = 1;
  // Moving the shared_ptr into clips_ below leaves the clip itself in place, so this pointer stays
  // valid.
  v.samples = clip->samples.data();
  v.count = static_cast<uint32_t>(clip->samples.size());
  v.clipRate = AudioClip::kSampleRate;
  v.volume = ClampVolume(volume);
  v.pitch = ClampPitch(pitch);
  v.step = StepFor(v.clipRate, v.pitch);
  v.loop = loop;
  clips_[slot] = std::move(clip);
  return v.id;
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) {
  // Free and fading slots also hold kNoVoice, so without this check one of them would match.
  if (voice == kNoVoice) return nullptr;
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) const { return const_cast<VoiceMixer*>(this)->Find(voice); }

void VoiceMixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) FadeOut(*v);
}

void VoiceMixer::StopAll() {
  for (Voice& v : voices_)
    if (v.id != kNoVoice) FadeOut(v);
}

bool VoiceMixer::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = ClampVolume(volume);
}

void VoiceMixer::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) {
    v->pitch = ClampPitch(pitch);
    v->step = StepFor(v->clipRate, v->pitch);
  }
}

int VoiceMixer::PlayingCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.id != kNoVoice;
  return n;
}

double VoiceMixer::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position / v->clipRate : 0.0;
}

float VoiceMixer::Volume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

float VoiceMixer::Pitch(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->pitch : 0.0f;
}

bool VoiceMixer::MoveOn(Voice& v, double samples) {
  v.position += samples;
  if (v.position < v.count) return true;
  if (!v.loop) return false;
  // A step can span several loops: position 90 plus 250 in a 100-sample clip lands on 40.
  v.position = std::fmod(v.position, static_cast<double>(v.count));
  return true;
}

void VoiceMixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  const float fadeStep = FadeStep();
  for (Voice& v : voices_) {
    if (v.free()) continue;
    for (int f = 0; f < frames; ++f) {
      if (v.fading && (v.fadeGain -= fadeStep) <= 0) {
        v.fading = false;
        break;
      }
      const auto i = static_cast<uint32_t>(v.position);
      const float frac = static_cast<float>(v.position - i);
      const float a = v.samples[i];
      // The last sample of a loop blends into its first, so the seam does not jump; otherwise it
      // blends toward silence. At position 10.25, samples 0.2 and 0.6 give 0.3.
      const float b = i + 1 < v.count ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0.0f);
      const float s = (a + (b - a) * frac) * v.volume * v.fadeGain;
      float* frame = out + static_cast<size_t>(f) * channels;
      for (int c = 0; c < channels; ++c) frame[c] += s;
      if (!MoveOn(v, v.step)) {
        v.id = kNoVoice;
        v.fading = false;
        break;
      }
    }
  }
  // Muting ramps at the fade rate too. The limiter comes last because it must see the sum of all
  // voices.
  const float target = muted_ ? 0.0f : 1.0f;
  for (int f = 0; f < frames; ++f) {
    if (masterGain_ != target)
      masterGain_ = masterGain_ < target ? std::min(target, masterGain_ + fadeStep) : std::max(target, masterGain_ - fadeStep);
    float* frame = out + static_cast<size_t>(f) * channels;
    for (int c = 0; c < channels; ++c) frame[c] = Limit(frame[c] * masterGain_);
  }
}

void VoiceMixer::Advance(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const double frames = seconds * outputRate_;
  // Nothing is rendered here, so the mute ramp and fades have nothing to smooth and finish at
  // once.
  masterGain_ = muted_ ? 0.0f : 1.0f;
  for (Voice& v : voices_) {
    v.fading = false;
    if (v.id != kNoVoice && !MoveOn(v, frames * v.step)) v.id = kNoVoice;
  }
}

// With `released`, clips are handed over instead of dropped, so the caller chooses where their
// memory is freed.
void VoiceMixer::Reap(ClipSlots* released) {
  for (int i = 0; i < kSlots; ++i) {
    if (!voices_[i].free() || !clips_[i]) continue;
    if (released)
      (*released)[i] = std::move(clips_[i]);
    else
      clips_[i].reset();
  }
}

}  // namespace bistro
