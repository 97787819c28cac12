/*
 * Turns a component's clip name and settings into voices on the current audio service and keeps
 * them matched while they sound. Playing looks the name up in the clip library, starts a voice and
 * keeps its id: a single one for the main clip, a list for layered one-shots. The frame update
 * first drops finished one-shots, then pushes a changed volume or pitch to the rest.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace bistro {

void AudioSource::Awake() {
  Audio::Install(world());
  // A clip named in a file must exist: say which object and scene name it.
  if (clip.empty() || Audio::Clips().Contains(clip)) return;
  std::string known;
  for (const std::string& n : Audio::Clips().Names()) known += (known.empty() ? "" : ", ") + n;
  Log::Error("AudioSource on '" + gameObject().Path() + "' (scene " + world().SceneName(gameObject().sceneId()) +
             "): field clip: no clip named '" + clip + "' (known: " + (known.empty() ? "none" : known) +
             "); it plays nothing");
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stopping again after OnDisable() is harmless: voice_ is then kNoVoice and oneShots_ is empty.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  AudioService& service = Audio::Current();
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return !service.IsPlaying(s.voice); }),
      oneShots_.end());
  ApplyLiveChanges();
}

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  Log::Warn(std::string("AudioSource on '") + gameObject().Path() + "': " + what +
            " ignored, the source is disabled or its object inactive");
  return false;
}

// Mute is just volume 0, so the voice keeps advancing and unmuting picks it up mid-clip.
float AudioSource::EffectiveVolume() const { return mute ? 0.0f : VoiceMixer::ClampVolume(volume); }

// Warns once per component, however often the pitch changes. NaN differs from its replacement 1,
// so it is reported too.
float AudioSource::CheckedPitch() {
  const float used = VoiceMixer::ClampPitch(pitch);
  if (used != pitch && !warnedPitch_) {
    warnedPitch_ = true;
    Log::Warn("AudioSource on '" + gameObject().Path() + "': pitch " + std::to_string(pitch) + " is outside " +
              std::to_string(VoiceMixer::kMinPitch) + ".." + std::to_string(VoiceMixer::kMaxPitch) + "; playing at " +
              std::to_string(used));
  }
  return used;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioService& service = Audio::Current();
  // The old voice stops before the name is checked, so playing an empty or unknown clip still
  // silences it.
  service.Stop(voice_);
  voice_ = kNoVoice;
  if (clip.empty()) return;
  auto found = Audio::Clips().Find(clip);
  if (!found) return;
  appliedVolume_ = EffectiveVolume();
  appliedPitch_ = CheckedPitch();
  voice_ = service.Play(std::move(found), appliedVolume_, appliedPitch_, loop);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  auto found = Audio::Clips().Find(clipName);
  if (!found) return;
  // A bad scale still starts a voice, at volume 0. Scales above 1 are allowed: volume 0.5 at scale
  // 1.5 asks for 0.75.
  if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
  const VoiceId v = Audio::Current().Play(std::move(found), EffectiveVolume() * volumeScale, CheckedPitch(), false);
  if (v != kNoVoice) oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
  AudioService& service = Audio::Current();
  service.Stop(voice_);
  voice_ = kNoVoice;
  for (const OneShot& s : oneShots_) service.Stop(s.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const AudioService& service = Audio::Current();
  if (service.IsPlaying(voice_)) return true;
  for (const OneShot& s : oneShots_)
    if (service.IsPlaying(s.voice)) return true;
  return false;
}

// Both applied values start at -1, which neither clamp returns, so the first pass after a lone
// PlayOneShot() sends both. One-shots keep their own scale: volume 0.5 with scale 0.4 gives 0.2.
void AudioSource::ApplyLiveChanges() {
  const float v = EffectiveVolume();
  const float p = VoiceMixer::ClampPitch(pitch);
  if (v == appliedVolume_ && p == appliedPitch_) return;
  AudioService& service = Audio::Current();
  if (v != appliedVolume_) {
    service.SetVolume(voice_, v);
    for (const OneShot& s : oneShots_) service.SetVolume(s.voice, v * s.volumeScale);
  }
  if (p != appliedPitch_) {
    service.SetPitch(voice_, CheckedPitch());
    for (const OneShot& s : oneShots_) service.SetPitch(s.voice, p);
  }
  appliedVolume_ = v;
  appliedPitch_ = p;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::AudioSource)
