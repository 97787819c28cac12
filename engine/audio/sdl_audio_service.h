// SdlAudioService: plays voices on an SDL2 audio device (44.1 kHz float
// stereo; SDL converts where the hardware differs). The device thread mixes in
// its callback; every call here takes the device lock around the mixer.
//
// Without an audio device (the SDL audio subsystem or the device fails to
// open, or SDL's "dummy" driver is in use, which plays into nothing) the
// service says so once with Log::Warn and behaves as a NullAudioService:
// the game runs silent but voices still keep time.
//
// SDL's headers stay inside the .cpp: this header is safe for any target.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/null_audio_service.h"

namespace bistro {

class SdlAudioService final : public AudioService {
 public:
  struct Options {
    // Tests set this to run the device path on SDL's dummy driver.
    bool acceptDummyDriver = false;
  };

  SdlAudioService();
  explicit SdlAudioService(Options options);
  ~SdlAudioService() override;
  SdlAudioService(const SdlAudioService&) = delete;
  SdlAudioService& operator=(const SdlAudioService&) = delete;

  // True when there is no device and nothing is heard.
  bool silent() const { return device_ == 0; }
  // Why the service is silent ("" when it is not).
  const std::string& silentReason() const { return silentReason_; }
  // The SDL driver in use ("pulseaudio", "alsa", ...), or "" when silent.
  const std::string& driver() const { return driver_; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetMasterMute(bool muted) override;
  bool masterMute() const override;
  void Update(float deltaSeconds) override;

 private:
  friend struct SdlAudioCallback;
  void GoSilent(std::string reason);
  void Lock() const;
  void Unlock() const;

  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when silent
  bool ownsSubsystem_ = false;
  int channels_ = 2;
  VoiceMixer mixer_;         // used with a device
  NullAudioService silent_;  // used without one
  std::string silentReason_;
  std::string driver_;
};

}  // namespace bistro
