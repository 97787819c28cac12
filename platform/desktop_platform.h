// DesktopPlatform: the outside services of a desktop run, made once by the
// program at start: the settings file, the publisher and distribution SDK
// stand-ins (both writing to one events log, events.jsonl beside the saved
// state) and the haptics (gamepad rumble through the window's sink). While it
// lives they are the services in use.
//
//   DesktopPlatform platform(options.configPath, options.dataDir, options.headless, options.seed);
//   platform.Install(world);
//
// Headless (no window), the distribution SDK draws nothing and its adverts
// answer at the next frame from the settings; a program whose window fails to
// open calls RunningHeadless() before it runs without one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop_distribution_sdk.h"
#include "platform/desktop_publisher_sdk.h"
#include "platform/events_log.h"
#include "platform/rumble_haptics.h"
#include "platform/settings.h"

namespace bistro {

class World;

class DesktopPlatform {
 public:
  // An empty configPath reads Settings::DefaultPath(); an empty dataDir is the
  // default data folder (where DefaultPrefsPath() puts the store).
  DesktopPlatform(const std::string& configPath, const std::string& dataDir, bool headless = true,
                  std::uint64_t adSeed = 1);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // The world gives the SDKs their frame time; the distribution SDK's overlays live in it.
  void Install(World& world);
  void RunningHeadless() { distribution_->SetHeadless(true); }

  const SettingsLoad& settings() const { return settings_; }
  const std::string& eventsPath() const { return eventsPath_; }
  DesktopPublisherSdk& publisher() { return *publisher_; }
  DesktopDistributionSdk& distribution() { return *distribution_; }

 private:
  SettingsLoad settings_;
  std::string eventsPath_;
  std::unique_ptr<EventsLog> events_;
  std::unique_ptr<DesktopPublisherSdk> publisher_;
  std::unique_ptr<DesktopDistributionSdk> distribution_;
  RumbleHaptics haptics_;
};

}  // namespace bistro
