/*
 * Opens SdlAudioService under a chosen SDL driver and checks its two ways of keeping time. Without
 * a usable device the service runs silent and Update moves the voices; with the dummy driver
 * accepted as a device, the audio callback moves them on another thread and the test has to wait
 * for it. SDL takes the driver from the environment when audio starts, so an AudioDriverScope must
 * exist before the service is constructed.
 */
#include "engine/audio/sdl_audio_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "audio_test_util.h"
#include "engine/core/log.h"

namespace bistro {
namespace {

using testing::FlatClip;

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    // Copied into a string at once, because the setenv call below may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    // An empty optional means that the variable was not set before. It is then removed, since
    // setting it to an empty string would not be the same state.
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
  return std::make_shared<const AudioClip>(FlatClip(name, seconds, 0.2f));
}

struct SilentCase {
  const char* driver;
  const char* reason;
};
// Lets GoogleTest name the driver of a failing case; it must be in the same namespace as
// SilentCase to be found.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << "driver " << c.driver; }

class SdlAudioSilentTest : public ::testing::TestWithParam<SilentCase> {};

// The order of the locals matters. The driver must be set and the log captured before the service
// is constructed, as its constructor gives the warning. Locals are destroyed in reverse, so the
// old driver setting returns only after the service is gone.
TEST_P(SdlAudioSilentTest, WithoutADeviceTheGameRunsSilentAndKeepsTime) {
  AudioDriverScope driver(GetParam().driver);
  LogCapture log;
  SdlAudioService audio;
  EXPECT_TRUE(audio.silent());
  EXPECT_NE(audio.silentReason().find(GetParam().reason), std::string::npos) << audio.silentReason();
  ASSERT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_NE(log.lines()[0].text.find("the game runs silent"), std::string::npos);

  // At double pitch the 0.2 s clip lasts 0.1 s, so it still plays at 0.09 s and is over at 0.11 s.
  const VoiceId once = audio.Play(Clip("chime", 0.2), 1, 2.0f, false);
  const VoiceId loop = audio.Play(Clip("music", 0.5), 1, 1, true);
  EXPECT_TRUE(audio.IsPlaying(once));
  audio.Update(0.09f);
  EXPECT_TRUE(audio.IsPlaying(once));
  audio.Update(0.02f);
  EXPECT_FALSE(audio.IsPlaying(once));
  audio.SetMasterMute(true);
  EXPECT_TRUE(audio.masterMute());
  // Four full turns of the 0.5 s loop while muted; neither may end it.
  audio.Update(2.0f);
  EXPECT_TRUE(audio.IsPlaying(loop));
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);  // said once only
}

// Two routes to the same silent mode: the dummy driver is turned down under the default options,
// and an unknown driver name keeps SDL audio from starting.
INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioSilentTest,
                         ::testing::Values(SilentCase{"dummy", "dummy audio driver"},
                                           SilentCase{"no-such-driver", "SDL audio could not start"}));

TEST(SdlAudioDeviceTest, TheDeviceThreadMixesVoicesOnTheDummyDriver) {
  AudioDriverScope driver("dummy");
  Log::SetQuiet(true);
  // The option makes the service accept the dummy driver as a real device, so mixing can be tested
  // on a machine without sound hardware. Logging is quiet only while the service is constructed.
  SdlAudioService audio(SdlAudioService::Options{true});
  Log::SetQuiet(false);
  ASSERT_FALSE(audio.silent()) << audio.silentReason();
  EXPECT_EQ(audio.driver(), "dummy");

  const VoiceId loop = audio.Play(Clip("music", 0.5), 0.5f, 1.0f, true);
  EXPECT_TRUE(audio.IsPlaying(loop));
  // These calls arrive while the device thread may be mixing the same voice, so they exercise the
  // sharing between threads.
  audio.SetVolume(loop, 0.2f);
  audio.SetPitch(loop, 1.5f);
  audio.SetMasterMute(true);
  EXPECT_TRUE(audio.masterMute());
  audio.SetMasterMute(false);

  // The callback, not Update, moves device voices on: a short one-shot ends by itself.
  const VoiceId once = audio.Play(Clip("tick", 0.02), 1.0f, 1.0f, false);
  ASSERT_NE(once, kNoVoice);
  // The wait ends as soon as the voice does. The long limit only keeps a slow machine from
  // failing, and turns a callback that never runs into a failure instead of a hang.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (audio.IsPlaying(once) && std::chrono::steady_clock::now() < giveUp) {
    // Passes no time, so the end of the voice can come only from the callback.
    audio.Update(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(audio.IsPlaying(once)) << "the device callback never ran";
  EXPECT_TRUE(audio.IsPlaying(loop));

  // Starts 100 short voices at pitches from 1.00 to 1.99 without waiting, so StopAll meets a crowd
  // in which some may already have ended. The loop, which cannot end by itself, shows that it
  // worked.
  for (int i = 0; i < 100; ++i) audio.Play(Clip("burst", 0.01), 0.1f, 1.0f + i * 0.01f, false);
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(loop));
}

}  // namespace
}  // namespace bistro
