/*
 * Builds the desktop services from the settings and registers them as the current publisher and
 * haptics for as long as the object lives.
 */
#include "platform/desktop_platform.h"

#include <filesystem>

#include "engine/store/prefs_store.h"
#include "platform/events_log.h"
#include "platform/haptics.h"
#include "platform/publisher_sdk.h"

namespace bistro {

// The publisher is built from settings_ and eventsPath_, so both must stay declared before it.
DesktopPlatform::DesktopPlatform(const std::string& configPath, const std::string& dataDir)
    : settings_(Settings::Load(configPath)),
      eventsPath_(EventsLog::PathIn(std::filesystem::path(DefaultPrefsPath(dataDir)).parent_path().string())),
      publisher_(std::make_unique<DesktopPublisherSdk>(settings_.data, eventsPath_)) {
  Publisher::Use(publisher_.get());
  Haptics::Use(&haptics_);
}

DesktopPlatform::~DesktopPlatform() {
  // Unregisters only what is still current, so a service set later by someone else stays in use.
  if (&Publisher::Current() == publisher_.get()) Publisher::Use(nullptr);
  if (&Haptics::Current() == &haptics_) Haptics::Use(nullptr);
}

void DesktopPlatform::Install(World& world) { Publisher::Install(world); }

}  // namespace bistro
