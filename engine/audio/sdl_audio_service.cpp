/*
 * Shares one mixer between the calling thread and SDL's device thread. The constructor opens a
 * device and only then starts playback; its failures go through GoSilent, which leaves device_ at
 * 0. Nothing changes device_ afterwards, so a service stays on one path for life: with a device,
 * calls lock and use mixer_, and without one they go to silent_. Play and Update also collect the
 * clips of finished voices, so that these are freed outside the callback.
 */
#include "engine/audio/sdl_audio_service.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace bistro {

// Fill takes no lock of its own, because SDL holds the device lock while a callback runs. The user
// pointer is the service itself, whose address must therefore stay the same while the device is
// open.
struct SdlAudioCallback {
  static void Fill(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioService*>(user);
    // One frame is a sample for each channel: 8192 bytes of stereo float are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * self->channels_);
    self->mixer_.Mix(reinterpret_cast<float*>(stream), frames, self->channels_);
  }
};

SdlAudioService::SdlAudioService() : SdlAudioService(Options{}) {}

SdlAudioService::SdlAudioService(Options options) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    GoSilent(std::string("SDL audio could not start: ") + SDL_GetError());
    return;
  }
  // Set before the dummy-driver and device checks, so the destructor balances the init when those
  // fail too.
  ownsSubsystem_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  if (driver_ == "dummy" && !options.acceptDummyDriver) {
    GoSilent("SDL's dummy audio driver plays into nothing");
    return;
  }

  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: short enough for pickups to feel immediate
  want.callback = &SdlAudioCallback::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware's format, so the mixer always gets this format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    GoSilent(std::string("no audio device could be opened: ") + SDL_GetError());
    return;
  }
  channels_ = have.channels;
  mixer_.SetOutputRate(have.freq);
  device_ = device;
  // The device opens paused, so the callback first runs after this, when the channel count and
  // rate it relies on are in place.
  SDL_PauseAudioDevice(device_, 0);
  Log::Info("Audio: playing through SDL's " + driver_ + " driver at " + std::to_string(have.freq) + " Hz");
}

SdlAudioService::~SdlAudioService() {
  // Closed before the members are destroyed, because the callback uses mixer_.
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioService::GoSilent(std::string reason) {
  silentReason_ = std::move(reason);
  driver_.clear();
  Log::Warn("Audio: " + silentReason_ + "; the game runs silent");
}

void SdlAudioService::Lock() const {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioService::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

VoiceId SdlAudioService::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (silent()) return silent_.Play(std::move(clip), volume, pitch, loop);
  VoiceMixer::ClipSlots released;  // freed after the lock, so the device thread never waits on free()
  Lock();
  mixer_.Reap(&released);
  const VoiceId v = mixer_.Start(std::move(clip), volume, pitch, loop);
  Unlock();
  return v;
}

void SdlAudioService::Stop(VoiceId voice) {
  if (silent()) return silent_.Stop(voice);
  Lock();
  mixer_.Stop(voice);
  Unlock();
}

void SdlAudioService::StopAll() {
  if (silent()) return silent_.StopAll();
  Lock();
  mixer_.StopAll();
  Unlock();
}

bool SdlAudioService::IsPlaying(VoiceId voice) const {
  if (silent()) return silent_.IsPlaying(voice);
  Lock();
  // Held in a local, so the answer is read under the lock and returned after it is released.
  const bool playing = mixer_.IsPlaying(voice);
  Unlock();
  return playing;
}

void SdlAudioService::SetVolume(VoiceId voice, float volume) {
  if (silent()) return silent_.SetVolume(voice, volume);
  Lock();
  mixer_.SetVolume(voice, volume);
  Unlock();
}

void SdlAudioService::SetPitch(VoiceId voice, float pitch) {
  if (silent()) return silent_.SetPitch(voice, pitch);
  Lock();
  mixer_.SetPitch(voice, pitch);
  Unlock();
}

void SdlAudioService::SetMasterMute(bool muted) {
  if (silent()) return silent_.SetMasterMute(muted);
  Lock();
  mixer_.SetMuted(muted);
  Unlock();
}

bool SdlAudioService::masterMute() const {
  if (silent()) return silent_.masterMute();
  Lock();
  const bool muted = mixer_.muted();
  Unlock();
  return muted;
}

void SdlAudioService::Update(float deltaSeconds) {
  if (silent()) return silent_.Update(deltaSeconds);
  // The device keeps its own time; here the clips of finished voices are let go.
  VoiceMixer::ClipSlots released;
  Lock();
  mixer_.Reap(&released);
  Unlock();
}

}  // namespace bistro
