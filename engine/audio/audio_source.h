// AudioSource: a component that plays a named clip through Audio::Current().
//
//   clip         the clip's name in Audio::Clips() ("pickup"); empty plays nothing;
//                a name the library lacks is an error when the source awakes
//   volume       0..1
//   pitch        playback rate; the rising pickup sound plays at 1, 1.02, 1.04, ...
//   loop         the main clip repeats until stopped
//   playOnAwake  plays each time the component becomes enabled and active
//   mute         silent, but still playing (and still counted by isPlaying)
//
// Play() restarts the main clip. PlayOneShot() layers a clip over it at
// volume x volumeScale without interrupting it. Stop() stops both; so does
// disabling, deactivating or destroying the object. isPlaying() is true while
// the main clip or any one-shot is sounding. Volume, pitch and mute changes
// apply to playing voices on the next frame.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/voice_mixer.h"
#include "engine/core/component.h"

namespace bistro {

class AudioSource final : public Component {
  BISTRO_COMPONENT(AudioSource)

 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
  }

  void Play();
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  bool CanPlay(const char* what);
  float EffectiveVolume() const;
  float CheckedPitch();
  void ApplyLiveChanges();

  VoiceId voice_ = kNoVoice;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = -1;
  float appliedPitch_ = -1;
  bool warnedPitch_ = false;
};

}  // namespace bistro
