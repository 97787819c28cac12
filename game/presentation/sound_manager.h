// SoundManager: the game's sound effects and music, with the mute switch
// (saved as "isMuted") and the pitch runs: pickups less than 0.25 s apart
// climb by 0.02 each, drops fall by 0.02 each, and switching between the two
// restarts the run. Besides the carrier's and the coins' sounds it plays the
// unlock, button and error sounds. Muting stops the music and silences the
// whole output (the audio service's master mute), effects already sounding
// included; unmuting restores both. Every sound tolerates a missing audio source.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class SoundManager final : public Component {
  BISTRO_COMPONENT(SoundManager)

 public:
  static constexpr float kPitchStep = 0.02f;
  static constexpr float kRunWindow = 0.25f;  // seconds a run waits for the next sound

  Ref<AudioSource> pickupSound;
  Ref<AudioSource> dropSound;
  Ref<AudioSource> collectCoinSound;
  Ref<AudioSource> spendCoinSound;
  Ref<AudioSource> backgroundMusic;
  Ref<AudioSource> unlockSound;  // an area, a station upgrade or a staff member bought
  Ref<AudioSource> buttonSound;  // a tap on a button that takes it
  Ref<AudioSource> errorSound;   // a tap on a button that is switched off
  bool isMuted = false;
  bool modifyPitch = true;
  float defaultPitchPickup = 1;
  float defaultPitchDrop = 1;
  // The pitch runs.
  int pickupCount = 0;
  double pickupTimer = 0;
  int dropCount = 0;
  double dropTimer = 0;

  template <class V>
  void Fields(V& v) {
    v("pickupSound", pickupSound);
    v("dropSound", dropSound);
    v("collectCoinSound", collectCoinSound);
    v("spendCoinSound", spendCoinSound);
    v("backgroundMusic", backgroundMusic);
    v("unlockSound", unlockSound);
    v("buttonSound", buttonSound);
    v("errorSound", errorSound);
    v("isMuted", isMuted);
    v("modifyPitch", modifyPitch);
    v("defaultPitchPickup", defaultPitchPickup);
    v("defaultPitchDrop", defaultPitchDrop);
    v("pickupCount", pickupCount);
    v("pickupTimer", pickupTimer);
    v("dropCount", dropCount);
    v("dropTimer", dropTimer);
  }

  // The live manager; when there is none, a bare one (no sources: it plays
  // nothing) is made and kept across scene loads. Null only without a world.
  static SoundManager* Instance();

  void ToggleMute();
  void SetMute(bool muted);

  void PlayPickupSound();
  void PlayDropSound();
  void PlayCollectCoinSound();
  void PlaySpendCoinSound();
  // Each restarts its sound from the beginning (nothing while muted).
  void PlayUnlockSound();
  void PlayButtonSound();
  void PlayErrorSound();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartMusic();
  static void Restart(AudioSource* source);
  bool musicWaiting_ = false;
  static inline Ref<SoundManager> instance_;
  BISTRO_STATIC_RESET(SoundManager::instance_, World);
};

}  // namespace bistro
