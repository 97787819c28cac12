/*
 * Plays clips through a fixed table of voices, where a nonzero id marks a slot as in use. Start
 * claims a slot and parks the clip's shared pointer at the same index in clips_; Mix or Advance
 * then moves each position on by its step and clears the id once a one-shot runs out. The clip
 * stays held until Reap lets it go or Start reuses the slot, so ending a voice frees nothing by
 * itself.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace bistro {

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : AudioClip::kSampleRate) {}

float VoiceMixer::ClampVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return std::clamp(volume, 0.0f, 1.0f);
}

float VoiceMixer::ClampPitch(float pitch) {
  if (!std::isfinite(pitch)) return 1;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

void VoiceMixer::SetOutputRate(int rate) {
  if (rate <= 0) return;
  outputRate_ = rate;
  // The step depends on the output rate, so live voices need a new one. Positions count clip
  // samples and stay valid.
  for (Voice& v : voices_)
    if (v.id != kNoVoice) v.step = StepFor(v.clipRate, v.pitch);
}

// A 24000 Hz clip at pitch 1 into a 48000 Hz output steps 0.5 samples per frame.
double VoiceMixer::StepFor(int clipRate, float pitch) const {
  return static_cast<double>(pitch) * clipRate / outputRate_;
}

VoiceId VoiceMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (!clip || clip->samples.empty()) return kNoVoice;

  int slot = -1;
  double bestProgress = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = voices_[i];
    if (v.id == kNoVoice) {
      slot = i;
      break;
    }
    // Progress is a fraction of the clip, not time left: 900 of 1000 samples (0.9) gives way
    // before 40 of 50 (0.8).
    if (!v.loop && v.position / v.count > bestProgress) {
      bestProgress = v.position / v.count;
      slot = i;
    }
  }
  if (slot < 0) return kNoVoice;

  Voice& v = voices_[slot];
  v = Voice{};
  v.id = nextId_++;
  // The counter has wrapped to 0, which means "no voice", so that value is skipped.
  if (nextId_ == kNoVoice) nextId_ = 1;
  v.samples = clip->samples.data();
  v.count = static_cast<uint32_t>(clip->samples.size());
  v.clipRate = AudioClip::kSampleRate;
  v.volume = ClampVolume(volume);
  v.pitch = ClampPitch(pitch);
  v.step = StepFor(v.clipRate, v.pitch);
  v.loop = loop;
  // Holding the clip here keeps v.samples valid. The assignment also drops whatever clip the slot
  // still held.
  clips_[slot] = std::move(clip);
  return v.id;
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) {
  if (voice == kNoVoice) return nullptr;
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) const { return const_cast<VoiceMixer*>(this)->Find(voice); }

void VoiceMixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->id = kNoVoice;
}

void VoiceMixer::StopAll() {
  for (Voice& v : voices_) v.id = kNoVoice;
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
  // One move may span several loops, so the remainder is taken: position 250 in a 100-sample clip
  // becomes 50.
  v.position = std::fmod(v.position, static_cast<double>(v.count));
  return true;
}

void VoiceMixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  for (Voice& v : voices_) {
    if (v.id == kNoVoice) continue;
    const float gain = muted_ ? 0.0f : v.volume;
    for (int f = 0; f < frames; ++f) {
      // MoveOn leaves a live voice's position below count, so i is a valid index. Position 2.25
      // gives sample 2 plus a quarter of the way to sample 3.
      const auto i = static_cast<uint32_t>(v.position);
      const float frac = static_cast<float>(v.position - i);
      const float a = v.samples[i];
      const float b = i + 1 < v.count ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0.0f);
      const float s = (a + (b - a) * frac) * gain;
      float* frame = out + static_cast<size_t>(f) * channels;
      for (int c = 0; c < channels; ++c) frame[c] += s;
      // The position moves even when muted. Once a one-shot ends, the remaining frames keep only
      // what other voices add.
      if (!MoveOn(v, v.step)) {
        v.id = kNoVoice;
        break;
      }
    }
  }
  // Several loud voices at once are limited rather than wrapped around.
  for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::Advance(double seconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative times.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const double frames = seconds * outputRate_;
  for (Voice& v : voices_)
    if (v.id != kNoVoice && !MoveOn(v, frames * v.step)) v.id = kNoVoice;
}

void VoiceMixer::Reap(ClipSlots* released) {
  for (int i = 0; i < kMaxVoices; ++i) {
    if (voices_[i].id != kNoVoice || !clips_[i]) continue;
    if (released)
      (*released)[i] = std::move(clips_[i]);
    else
      clips_[i].reset();
  }
}

}  // namespace bistro
