// One run of the game: the world, the saved store, the engine services and the
// first scene, stepped a frame at a time by the headless loop or the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/minute_speed.h"
#include "app/options.h"
#include "engine/core/field_json_fwd.h"
#include "engine/core/world.h"
#include "engine/store/prefs_store.h"
#include "platform/desktop_platform.h"

namespace bistro::app {

class Session {
 public:
  static constexpr float kHeadlessStep = 1.0f / 30.0f;

  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the store, starts the services and builds the first scene. False with a reason.
  bool Start(std::string& why);
  void Step(float frameSeconds);
  // The window could not open: the services answer as in a run without one.
  void RunningHeadless();
  // Commits the store and says goodbye to the services (also done by the destructor).
  void Shutdown();

  World& world() { return *world_; }
  const Options& options() const { return options_; }
  std::int64_t frames() const { return frames_; }
  double wallSeconds() const;
  // The speed of each game minute the progress lines report, and the slowest.
  MinuteSpeed& minuteSpeed() { return minuteSpeed_; }

  // The summary's "state": what the game reports about itself.
  Json State() const;
  // Game subsystems add what they know to the summary's state.
  static void AddStateReporter(std::function<void(Json& state)> reporter);

 private:
  Options options_;
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<World> world_;
  std::int64_t frames_ = 0;
  double startWall_ = 0;
  MinuteSpeed minuteSpeed_;
  bool shutDown_ = false;
};

// The first scene when none is asked for: the game's loading scene once it exists.
std::string DefaultScene();

}  // namespace bistro::app
