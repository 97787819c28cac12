/*
 * Runs a VoiceMixer without a device: Play starts a voice and logs it, and Update moves voices on
 * by the frame time before dropping those that have finished.
 */
#include "engine/audio/null_audio_service.h"

#include "engine/core/time.h"

namespace bistro {

VoiceId NullAudioService::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (!clip || clip->samples.empty()) return kNoVoice;
  PlayRecord record;
  // Copied before Start takes clip over by move. Null and empty clips were refused above, so they
  // leave no record.
  record.clip = clip->name;
  record.volume = VoiceMixer::ClampVolume(volume);
  record.pitch = VoiceMixer::ClampPitch(pitch);
  record.loop = loop;
  record.time = Time::timeAsDouble;
  record.muted = voices_.muted();
  record.voice = voices_.Start(std::move(clip), volume, pitch, loop);
  plays_.push_back(std::move(record));
  return plays_.back().voice;
}

void NullAudioService::Update(float deltaSeconds) {
  voices_.Advance(deltaSeconds);
  voices_.Reap();
}

std::vector<PlayRecord> NullAudioService::PlaysOf(const std::string& clip) const {
  std::vector<PlayRecord> out;
  for (const PlayRecord& p : plays_)
    if (p.clip == clip) out.push_back(p);
  return out;
}

}  // namespace bistro
