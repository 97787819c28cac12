// A world with an in-memory store, the null audio service with short test
// clips, and recording haptics.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_service.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "platform/haptics.h"
#include "platform/recording_haptics.h"
#include "world_fixture.h"

namespace bistro::testing {

class PresentationFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Audio::Use(&audio);
    Audio::UseClips(&clips);
    Haptics::Use(&haptics);
    AddClip("pickup", 0.1);
    AddClip("drop", 0.1);
    AddClip("coin", 1.0);
    AddClip("music", 5.0);
  }
  void TearDown() override {
    WorldFixture::TearDown();  // the world first: its sources stop their voices
    Haptics::Use(nullptr);
    Audio::UseClips(nullptr);
    Audio::Use(nullptr);
    Prefs::Use(nullptr);
  }
  void AddClip(const std::string& name, double seconds) {
    AudioClip c;
    c.name = name;
    c.samples.assign(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f);
    clips.Add(std::move(c));
  }

  std::unique_ptr<PrefsStore> store;
  NullAudioService audio;
  ClipLibrary clips{false};
  RecordingHaptics haptics;
};

}  // namespace bistro::testing
