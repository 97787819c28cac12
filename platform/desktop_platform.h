// DesktopPlatform: the outside services of a desktop run, made once by the
// program at start: the settings file, the publisher SDK stand-in (events in
// events.jsonl beside the saved state) and the haptics (gamepad rumble through
// the window's sink). While it lives they are the services in use.
//
//   DesktopPlatform platform(options.configPath, options.dataDir);
//   platform.Install(world);
#pragma once

#include <memory>
#include <string>

#include "platform/desktop_publisher_sdk.h"
#include "platform/rumble_haptics.h"
#include "platform/settings.h"

namespace bistro {

class World;

class DesktopPlatform {
 public:
  // An empty configPath reads Settings::DefaultPath(); an empty dataDir is the
  // default data folder (where DefaultPrefsPath() puts the store).
  DesktopPlatform(const std::string& configPath, const std::string& dataDir);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // The world gives the publisher SDK its frame time.
  void Install(World& world);

  const SettingsLoad& settings() const { return settings_; }
  const std::string& eventsPath() const { return eventsPath_; }
  DesktopPublisherSdk& publisher() { return *publisher_; }

 private:
  SettingsLoad settings_;
  std::string eventsPath_;
  std::unique_ptr<DesktopPublisherSdk> publisher_;
  RumbleHaptics haptics_;
};

}  // namespace bistro
