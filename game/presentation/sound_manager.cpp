/*
 * Plays the game's sounds through one shared manager and keeps the mute state the same in the
 * field, the audio service and the saved settings. Awake loads that state, hooks button taps and
 * tries to start the music, with Start as the second chance. Play calls do nothing while muted.
 * Pickup and drop sounds also keep a run count that shifts the pitch, and Update ends a run when
 * its timer expires.
 */
#include "game/presentation/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"

namespace bistro {

SoundManager* SoundManager::Instance() {
  if (SoundManager* live = instance_.Get()) return live;
  World* world = World::Current();
  if (!world) return nullptr;
  return world->FindOrCreate<SoundManager>("SoundManager");
}

void SoundManager::Awake() {
  instance_ = this;
  world().DontDestroyOnLoad(&gameObject());
  isMuted = Prefs::GetInt("isMuted", 0) == 1;
  Audio::Current().SetMasterMute(isMuted);
  // The hook is static and captures nothing: it looks the manager up on each tap, so it never
  // holds a stale pointer.
  ui::Button::onAnyTap = [](bool taken) {
    if (SoundManager* sounds = instance_.Get()) taken ? sounds->PlayButtonSound() : sounds->PlayErrorSound();
  };
  if (!isMuted) StartMusic();
}

void SoundManager::OnDestroy() {
  // A manager that is no longer the current instance must not undo the mute and tap hook of the
  // one that replaced it.
  if (instance_.Get() != this) return;
  // The service outlives the game's world: it is left as it was found.
  Audio::Current().SetMasterMute(false);
  ui::Button::onAnyTap = nullptr;
}

void SoundManager::StartMusic() {
  AudioSource* music = backgroundMusic.Get();
  if (!music || music->isPlaying()) return;
  // A source made after this manager (a child in the same file) is not awake yet: start it before the first frame.
  musicWaiting_ = !music->isActiveAndEnabled();
  if (!musicWaiting_) music->Play();
}

void SoundManager::Start() {
  // The second and last try: the flag is cleared below whether or not the source was ready. A mute
  // since Awake cancels it.
  if (musicWaiting_ && !isMuted) StartMusic();
  musicWaiting_ = false;
  // Taken before a run changes the pitch, as every later pitch is computed from this base. Without
  // a source the field keeps its value.
  if (AudioSource* s = pickupSound.Get()) defaultPitchPickup = s->pitch;
  if (AudioSource* s = dropSound.Get()) defaultPitchDrop = s->pitch;
}

void SoundManager::Update() {
  if (!modifyPitch) return;
  if (pickupCount > 0) {
    pickupTimer -= Time::deltaTime;
    if (countdown::Over(pickupTimer)) pickupCount = 0;
  }
  if (dropCount > 0) {
    dropTimer -= Time::deltaTime;
    if (countdown::Over(dropTimer)) dropCount = 0;
  }
}

void SoundManager::ToggleMute() { SetMute(!isMuted); }

void SoundManager::SetMute(bool muted) {
  isMuted = muted;
  Audio::Current().SetMasterMute(muted);
  AudioSource* music = backgroundMusic.Get();
  if (muted) {
    if (music && music->isPlaying()) music->Stop();
  } else {
    if (music && !music->isPlaying()) music->Play();
  }
  Prefs::SetInt("isMuted", muted ? 1 : 0);
}

void SoundManager::PlayPickupSound() {
  if (isMuted) return;
  // A pickup that comes while the sound still plays is skipped: it neither raises the count nor
  // renews the timer.
  if (AudioSource* s = pickupSound.Get(); s && !s->isPlaying()) {
    if (modifyPitch) {
      // The count is used before it is raised, so a run from base 1 plays at 1.00, 1.02, 1.04.
      s->pitch = defaultPitchPickup + static_cast<float>(pickupCount) * kPitchStep;
      ++pickupCount;
      pickupTimer = kRunWindow;
    }
    s->Play();
  }
  // Outside the check above, so even a skipped pickup ends the drop run.
  dropCount = 0;
}

void SoundManager::PlayDropSound() {
  if (isMuted) return;
  if (AudioSource* s = dropSound.Get(); s && !s->isPlaying()) {
    if (modifyPitch) {
      s->pitch = defaultPitchDrop - static_cast<float>(dropCount) * kPitchStep;
      ++dropCount;
      dropTimer = kRunWindow;
    }
    s->Play();
  }
  pickupCount = 0;
}

void SoundManager::Restart(AudioSource* source) {
  if (!source) return;
  if (source->isPlaying()) source->Stop();
  source->Play();
}

void SoundManager::PlayCollectCoinSound() {
  if (!isMuted) Restart(collectCoinSound.Get());
}

void SoundManager::PlayUnlockSound() {
  if (!isMuted) Restart(unlockSound.Get());
}

void SoundManager::PlayButtonSound() {
  if (!isMuted) Restart(buttonSound.Get());
}

void SoundManager::PlayErrorSound() {
  if (!isMuted) Restart(errorSound.Get());
}

void SoundManager::PlaySpendCoinSound() {
  if (isMuted) return;
  if (AudioSource* s = spendCoinSound.Get(); s && !s->isPlaying()) s->Play();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SoundManager)
